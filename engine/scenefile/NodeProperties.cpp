/*
 * Gives typed access to one entry's values while recording which keys were read and the first
 * fault met. Every typed getter goes through `get`, which marks the key, and then through either a
 * type check or a reader from SceneValues. Both routes report trouble through `failKey` and answer
 * nothing, so an empty answer alone doesn't tell an absent key from a wrong one. The unread keys
 * mean something only after the loader has finished.
 */
#include "engine/scenefile/NodeProperties.h"

#include <utility>

#include "engine/scenefile/SceneValues.h"

namespace engine {

// The values are held by reference, while the path and parent size are kept as the object's own.
NodeProperties::NodeProperties(const ValueMap& values, std::string path, const Size& parentSize)
    : values(values), path(std::move(path)), parentSize(parentSize) {}

const Value* NodeProperties::get(const std::string& key) {
    auto found = values.find(key);
    if (found == values.end()) {
        return nullptr;
    }
    // Marked before its type is checked, so a key with a wrong value isn't also listed as unread.
    // `has` leaves no mark.
    read.insert(key);
    return &found->second;
}

void NodeProperties::fail(const std::string& what) {
    // Later faults often follow from the first, so they are dropped.
    if (fault.empty()) {
        fault = what;
    }
}

void NodeProperties::failKey(const std::string& key, const std::string& what) {
    fail("'" + key + "': " + what);
}

// Null means absent or of the wrong type; only the latter records a fault.
const Value* NodeProperties::getOfType(const std::string& key, Value::Type type,
                                       const char* typeName) {
    const Value* value = get(key);
    if (value != nullptr && value->getType() != type) {
        failKey(key,
                std::string("expected ") + typeName + ", found " + SceneValues::describe(*value));
        return nullptr;
    }
    return value;
}

std::optional<bool> NodeProperties::getBool(const std::string& key) {
    const Value* value = getOfType(key, Value::Type::Boolean, "true or false");
    if (value == nullptr) {
        return std::nullopt;
    }
    return value->asBool();
}

std::optional<int> NodeProperties::getInt(const std::string& key, int low, int high) {
    const Value* value = getOfType(key, Value::Type::Integer, "a whole number");
    if (value == nullptr) {
        return std::nullopt;
    }
    // Compared as a double, before narrowing, so a large number can't wrap into the range:
    // 4294967297 fails a limit of 4096 instead of turning into 1.
    double number = value->asDouble();
    if (number < low || number > high) {
        failKey(key, "must be from " + std::to_string(low) + " to " + std::to_string(high));
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// Serves the values that a plain type check can't settle. The reader fills `out` and returns true,
// or puts its reason in `why` and returns false; `out` is then discarded, even if partly filled.
template <typename T, typename Reader>
std::optional<T> NodeProperties::readWith(const std::string& key, Reader reader) {
    const Value* value = get(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    T out{};
    std::string why;
    if (!reader(*value, out, why)) {
        failKey(key, why);
        return std::nullopt;
    }
    return out;
}

std::optional<float> NodeProperties::getFloat(const std::string& key) {
    return readWith<float>(key, SceneValues::readNumber);
}

std::optional<std::string> NodeProperties::getString(const std::string& key) {
    const Value* value = getOfType(key, Value::Type::String, "a string");
    if (value == nullptr) {
        return std::nullopt;
    }
    return value->asString();
}

std::optional<std::string> NodeProperties::requireString(const std::string& key) {
    // Checked first because `getString` takes absence as no fault. A key that is present with
    // another type gets the type fault instead.
    if (!has(key)) {
        fail("missing required field '" + key + "'");
        return std::nullopt;
    }
    return getString(key);
}

std::optional<Vec2> NodeProperties::getPosition(const std::string& key) {
    // The lambda captures this reference, which is sound because `readWith` calls the reader
    // before returning and doesn't keep it.
    const Size& parent = parentSize;
    return readWith<Vec2>(key, [&parent](const Value& value, Vec2& out, std::string& why) {
        return SceneValues::readPosition(value, parent, out, why);
    });
}

std::optional<Size> NodeProperties::getSize(const std::string& key) {
    const Size& parent = parentSize;
    return readWith<Size>(key, [&parent](const Value& value, Size& out, std::string& why) {
        return SceneValues::readSize(value, parent, out, why);
    });
}

// Unlike a position, a point is read without the parent's size.
std::optional<Vec2> NodeProperties::getPoint(const std::string& key) {
    return readWith<Vec2>(key, SceneValues::readPoint);
}

std::optional<Vec2> NodeProperties::getScale(const std::string& key) {
    return readWith<Vec2>(key, SceneValues::readScale);
}

std::optional<Color3B> NodeProperties::getColor(const std::string& key) {
    return readWith<Color3B>(key, SceneValues::readColor);
}

std::vector<std::string> NodeProperties::getUnreadKeys() const {
    std::vector<std::string> unread;
    for (const auto& entry : values) {
        // Goes through the entry's keys rather than the read ones, so only keys really present can
        // be listed.
        if (read.count(entry.first) == 0) {
            unread.push_back(entry.first);
        }
    }
    return unread;
}

}  // namespace engine
