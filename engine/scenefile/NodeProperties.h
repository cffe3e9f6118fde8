#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/files/Value.h"
#include "engine/math/Geometry.h"

namespace engine {

// The properties of one node entry of a scene file, as its loader reads them. Every getter marks
// its key as read; a value of the wrong form records a fault (the first one is kept) and answers
// nothing, so a loader reads on and the reader reports the first fault once the loader returns.
// Keys nobody read are typos the reader reports. `path` names the node in faults
// ("root/panel/okButton"); `parentSize` is what percentages and corners are measured against.
// It refers to the entry's values, which must outlive it; the reader makes one per entry and
// hands it to the entry's loader during the load (main thread).
class NodeProperties {
public:
    NodeProperties(const ValueMap& values, std::string path, const Size& parentSize);

    const std::string& getPath() const { return path; }
    const Size& getParentSize() const { return parentSize; }

    bool has(const std::string& key) const { return values.count(key) != 0; }
    // The raw value (marked as read), or null when absent.
    const Value* get(const std::string& key);

    std::optional<bool> getBool(const std::string& key);
    std::optional<int> getInt(const std::string& key, int low, int high);
    std::optional<float> getFloat(const std::string& key);
    std::optional<std::string> getString(const std::string& key);
    std::optional<Vec2> getPosition(const std::string& key);
    std::optional<Size> getSize(const std::string& key);
    std::optional<Vec2> getPoint(const std::string& key);
    std::optional<Vec2> getScale(const std::string& key);
    std::optional<Color3B> getColor(const std::string& key);
    // Records "missing required field" when absent.
    std::optional<std::string> requireString(const std::string& key);

    // Records a fault about this node (the first one counts).
    void fail(const std::string& fault);
    // The same about one of its keys: "'key': fault".
    void failKey(const std::string& key, const std::string& fault);
    bool hasFault() const { return !fault.empty(); }
    const std::string& getFault() const { return fault; }

    // Keys present in the entry and never read, in key order.
    std::vector<std::string> getUnreadKeys() const;

private:
    // The raw value when it is of `type` (named `typeName` in the fault), else null; a value of
    // another type records a fault.
    const Value* getOfType(const std::string& key, Value::Type type, const char* typeName);
    // Reads `key` with one of the SceneValues readers, recording its fault.
    template <typename T, typename Reader>
    std::optional<T> readWith(const std::string& key, Reader reader);

    const ValueMap& values;
    std::string path;
    Size parentSize;
    std::set<std::string> read;
    std::string fault;
};

}  // namespace engine
