#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// One value of a property list: nothing, a boolean, an integer, a real, a string, an array or a
// dictionary. The `as…` readers convert where a property list writer could have chosen either
// form (an integer written as a real, a number written as a string) and answer the default
// otherwise.
class Value {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Vector, Map };

    Value() = default;
    Value(bool v) : data(v) {}
    Value(int v) : data(static_cast<long long>(v)) {}
    Value(long long v) : data(v) {}
    Value(double v) : data(v) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(ValueVector v) : data(std::move(v)) {}
    Value(ValueMap v) : data(std::move(v)) {}

    Type getType() const { return static_cast<Type>(data.index()); }
    bool isNull() const { return getType() == Type::Null; }

    bool asBool(bool fallback = false) const;
    int asInt(int fallback = 0) const;
    double asDouble(double fallback = 0) const;
    float asFloat(float fallback = 0) const { return static_cast<float>(asDouble(fallback)); }
    std::string asString(const std::string& fallback = "") const;

    // Empty containers when the value holds another type. The non-const forms first turn such a
    // value into an empty container, so a caller can fill it in place.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    // The member of a dictionary, or a null value.
    const Value& operator[](const std::string& key) const;

    // Same type and same contents; an integer never equals a real.
    bool operator==(const Value& other) const { return data == other.data; }
    bool operator!=(const Value& other) const { return data != other.data; }

private:
    std::variant<std::monostate, bool, long long, double, std::string, ValueVector, ValueMap> data;
};

}  // namespace engine
