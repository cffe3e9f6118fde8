/*
 * Turns alignment words into enum values by searching a small table, one for each axis, through a
 * shared template. An empty answer means either that the key is absent or that its value was
 * wrong; only the fault recorded in the properties tells the two apart, so callers can apply a
 * default and check for faults later.
 */
#include "engine/scenefile/LabelAlignment.h"

#include "engine/scenefile/NodeProperties.h"

namespace engine {

namespace {

template <typename Alignment>
struct AlignmentName {
    const char* name;
    Alignment alignment;
};

// The alignment the key names; any other name records `expected` as the key's fault.
template <typename Alignment, std::size_t count>
std::optional<Alignment> readAlignment(NodeProperties& properties, const std::string& key,
                                       const AlignmentName<Alignment> (&names)[count],
                                       const char* expected) {
    // Empty without a new fault when the key is absent; a value that isn't a string has already
    // been recorded by `getString`.
    auto name = properties.getString(key);
    if (!name) {
        return std::nullopt;
    }
    for (const AlignmentName<Alignment>& entry : names) {
        if (*name == entry.name) {
            return entry.alignment;
        }
    }
    // The comparison is exact, so "Left" ends up here just as "middle" does.
    properties.failKey(key, expected);
    return std::nullopt;
}

}  // namespace

std::optional<TextHAlignment> readHorizontalAlignment(NodeProperties& properties,
                                                      const std::string& key) {
    static const AlignmentName<TextHAlignment> names[] = {
        {"left", TextHAlignment::Left},
        {"center", TextHAlignment::Center},
        {"right", TextHAlignment::Right},
    };
    return readAlignment(properties, key, names, "expected \"left\", \"center\" or \"right\"");
}

std::optional<TextVAlignment> readVerticalAlignment(NodeProperties& properties,
                                                    const std::string& key) {
    static const AlignmentName<TextVAlignment> names[] = {
        {"top", TextVAlignment::Top},
        {"center", TextVAlignment::Center},
        {"bottom", TextVAlignment::Bottom},
    };
    return readAlignment(properties, key, names, "expected \"top\", \"center\" or \"bottom\"");
}

}  // namespace engine
