#include "engine/scenefile/LabelAlignment.h"

#include "engine/scenefile/NodeProperties.h"

namespace engine {

std::optional<TextHAlignment> readHorizontalAlignment(NodeProperties& properties,
                                                      const std::string& key) {
    auto name = properties.getString(key);
    if (!name) {
        return std::nullopt;
    }
    if (*name == "left") {
        return TextHAlignment::Left;
    }
    if (*name == "center") {
        return TextHAlignment::Center;
    }
    if (*name == "right") {
        return TextHAlignment::Right;
    }
    properties.failKey(key, "expected \"left\", \"center\" or \"right\"");
    return std::nullopt;
}

std::optional<TextVAlignment> readVerticalAlignment(NodeProperties& properties,
                                                    const std::string& key) {
    auto name = properties.getString(key);
    if (!name) {
        return std::nullopt;
    }
    if (*name == "top") {
        return TextVAlignment::Top;
    }
    if (*name == "center") {
        return TextVAlignment::Center;
    }
    if (*name == "bottom") {
        return TextVAlignment::Bottom;
    }
    properties.failKey(key, "expected \"top\", \"center\" or \"bottom\"");
    return std::nullopt;
}

}  // namespace engine
