/*
 * Converts a held value to the type a caller asks for. The scalar readers switch on the held type
 * and give the fallback where no conversion fits; text goes through strict parsers that reject
 * leftovers. The const container readers never change the value and answer with shared empty
 * objects, while the non-const ones replace a value of another type.
 */
#include "engine/files/Value.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// The whole text must be the number; "12abc" is no number.
bool parseInteger(const std::string& text, long long& out) {
    // `strtoll` would answer 0 for empty text and leave `end` on the terminator, which would pass
    // the test below.
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') {
        return false;
    }
    out = value;
    return true;
}

// Range is not checked here, so "1e999" succeeds with infinity. `asDouble` passes that on, while
// `asInt` filters it out through `fitsInt`.
bool parseReal(const std::string& text, double& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (*end != '\0') {
        return false;
    }
    out = value;
    return true;
}

// The fewest digits that read back as the same double: 0.1 stays "0.1", not 0.10000000000000001.
std::string shortestReal(double value) {
    char text[32];
    // 17 significant digits are enough for any finite double, so the last round needs no check of
    // its own. NaN never equals itself and therefore also ends with the text of that round.
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

// Converting a double outside the range of int is undefined, so this must be asked before the
// cast. The upper bound is exclusive at 2147483648: 2147483647.5 passes and is cut to 2147483647.
bool fitsInt(double value) {
    return std::isfinite(value) && value >= static_cast<double>(INT_MIN) &&
           value < static_cast<double>(INT_MAX) + 1.0;
}

}  // namespace

bool Value::asBool(bool fallback) const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(data);
        case Type::Integer:
            return std::get<long long>(data) != 0;
        case Type::Real:
            return std::get<double>(data) != 0;
        case Type::String: {
            const std::string& text = std::get<std::string>(data);
            // The comparison is exact: "True" or " 1" matches neither list and gives the fallback.
            if (text == "true" || text == "yes" || text == "1") {
                return true;
            }
            if (text == "false" || text == "no" || text == "0") {
                return false;
            }
            return fallback;
        }
        default:
            return fallback;
    }
}

int Value::asInt(int fallback) const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(data) ? 1 : 0;
        case Type::Integer: {
            long long value = std::get<long long>(data);
            // Cutting a 64-bit number down to 32 bits would answer a plainly wrong value.
            return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : fallback;
        }
        case Type::Real: {
            double value = std::get<double>(data);
            return fitsInt(value) ? static_cast<int>(value) : fallback;
        }
        // The integer form is tried first, then the real one, and the result goes through the
        // range checks above. "3.7" stops the integer parser at the point, is read as 3.7 and
        // answers 3; "3000000000" is a valid integer but too large, so it answers the fallback.
        case Type::String: {
            long long integer = 0;
            if (parseInteger(std::get<std::string>(data), integer)) {
                return Value(integer).asInt(fallback);
            }
            double real = 0;
            if (parseReal(std::get<std::string>(data), real)) {
                return Value(real).asInt(fallback);
            }
            return fallback;
        }
        default:
            return fallback;
    }
}

double Value::asDouble(double fallback) const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(data) ? 1.0 : 0.0;
        case Type::Integer:
            // Integers beyond 2^53 may be rounded, as a double has no more digits for them.
            return static_cast<double>(std::get<long long>(data));
        case Type::Real:
            return std::get<double>(data);
        case Type::String: {
            double real = 0;
            return parseReal(std::get<std::string>(data), real) ? real : fallback;
        }
        default:
            return fallback;
    }
}

std::string Value::asString(const std::string& fallback) const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(data) ? "true" : "false";
        case Type::Integer:
            return std::to_string(std::get<long long>(data));
        case Type::Real:
            return shortestReal(std::get<double>(data));
        case Type::String:
            return std::get<std::string>(data);
        default:
            return fallback;
    }
}

const ValueVector& Value::asValueVector() const {
    // Static, so the returned reference stays valid after the call.
    static const ValueVector empty;
    const ValueVector* vector = std::get_if<ValueVector>(&data);
    return vector ? *vector : empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    const ValueMap* map = std::get_if<ValueMap>(&data);
    return map ? *map : empty;
}

// Whatever was held before is lost when the type differs, even a non-empty string or dictionary,
// and references into it become invalid.
ValueVector& Value::asValueVector() {
    if (getType() != Type::Vector) {
        data = ValueVector();
    }
    return std::get<ValueVector>(data);
}

ValueMap& Value::asValueMap() {
    if (getType() != Type::Map) {
        data = ValueMap();
    }
    return std::get<ValueMap>(data);
}

// A lookup never inserts. A value that is no dictionary acts as an empty one, so chained lookups
// such as value["a"]["b"] work when "a" is absent and end in a null value.
const Value& Value::operator[](const std::string& key) const {
    static const Value null;
    const ValueMap& map = asValueMap();
    auto found = map.find(key);
    return found == map.end() ? null : found->second;
}

}  // namespace engine
