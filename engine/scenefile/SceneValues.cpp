/*
 * Turns parsed scene file values into numbers, lengths, positions, sizes, points, scales and
 * colours. Pair-shaped values take one path: stray map keys are refused first, then both members
 * are located, then each member is converted and range checked on its own. The first step that
 * fails writes the fault and ends the read. Results are gathered in locals and assigned to the
 * output as the last act, so a half-read value never reaches the caller.
 */
#include "engine/scenefile/SceneValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Integers and reals count alike; a numeric string such as "5" does not.
bool isNumber(const Value& value) {
    return value.getType() == Value::Type::Integer || value.getType() == Value::Type::Real;
}

// Member `key` of a map holding only keys from `allowed`; a stray key is a typo worth reporting.
bool onlyKeys(const ValueMap& map, std::initializer_list<const char*> allowed, std::string& fault) {
    // Only strays are looked for here. An absent key passes, even in an empty map, and is left for
    // pairOf to report where it is required.
    for (const auto& [key, member] : map) {
        bool known = false;
        for (const char* name : allowed) {
            known = known || key == name;
        }
        if (!known) {
            fault = "unknown key '" + key + "'";
            return false;
        }
    }
    return true;
}

// Finds the two members of a pair without looking at their types, which the caller checks as it
// converts them. On success a and b point into the given value, so they are good only as long as
// it lives.
bool pairOf(const Value& value, const char* first, const char* second, const Value*& a,
            const Value*& b, std::string& fault) {
    static const Value missing;
    if (value.getType() == Value::Type::Vector) {
        const ValueVector& items = value.asValueVector();
        // The count must be exact: [1, 2, 3] is refused with "found 3 items" rather than cut to
        // its first two.
        if (items.size() != 2) {
            fault = "expected 2 numbers, found " + std::to_string(items.size()) + " items";
            return false;
        }
        a = &items[0];
        b = &items[1];
        return true;
    }
    if (value.getType() == Value::Type::Map) {
        const ValueMap& map = value.asValueMap();
        auto x = map.find(first);
        auto y = map.find(second);
        if (x == map.end() || y == map.end()) {
            fault = std::string("needs both '") + first + "' and '" + second + "'";
            return false;
        }
        a = &x->second;
        b = &y->second;
        return true;
    }
    fault = std::string("expected a pair, found ") + SceneValues::describe(value);
    return false;
}

}  // namespace

// The words carry their article because callers append them straight after "found". The switch has
// no default, so a type added to Value can draw a compiler warning here; the last return covers a
// value outside the enumeration.
const char* SceneValues::describe(const Value& value) {
    switch (value.getType()) {
        case Value::Type::Null:
            return "null";
        case Value::Type::Boolean:
            return "a boolean";
        case Value::Type::Integer:
        case Value::Type::Real:
            return "a number";
        case Value::Type::String:
            return "a string";
        case Value::Type::Vector:
            return "an array";
        case Value::Type::Map:
            return "an object";
    }
    return "a value";
}

// The base of every plain number read here; readLength also passes its non-string values on to it,
// so its limits hold for lengths too.
bool SceneValues::readNumber(const Value& value, float& out, std::string& fault) {
    if (!isNumber(value)) {
        fault = std::string("expected a number, found ") + describe(value);
        return false;
    }
    double number = value.asDouble();
    // NaN needs the finite test, since any comparison with it is false and it would slip past the
    // limit. The limit itself is allowed: 1e9 passes, and -2e9 fails. Testing the double first
    // keeps the narrowing to float in range.
    if (!std::isfinite(number) || std::fabs(number) > 1e9) {
        fault = "number out of range";
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

// A string must be a percentage, anything else must be a number. With a parent length of 320,
// "50%" gives 160 and a plain 50 stays 50. Negative lengths pass, as positions need them.
bool SceneValues::readLength(const Value& value, float parentLength, float& out,
                             std::string& fault) {
    if (value.getType() != Value::Type::String) {
        return readNumber(value, out, fault);
    }
    const std::string& text = value.asString();
    // The size test comes first because back() may not be called on an empty string; it also
    // refuses a lone "%".
    if (text.size() < 2 || text.back() != '%') {
        fault = "'" + text + "' is neither a number nor a percentage";
        return false;
    }
    std::string digits = text.substr(0, text.size() - 1);
    // strtod reports a range error only through errno and does not clear it on success, so an old
    // value would be taken for a failure.
    errno = 0;
    char* end = nullptr;
    double percent = std::strtod(digits.c_str(), &end);
    // An end pointer that has not moved means no number was found, and one short of the terminator
    // means trailing text, as in "5x%". The finite test is needed because strtod also accepts
    // "inf" and "nan".
    if (errno != 0 || end == digits.c_str() || *end != '\0' || !std::isfinite(percent) ||
        std::fabs(percent) > 1e6) {
        fault = "'" + text + "' is not a percentage";
        return false;
    }
    out = static_cast<float>(percent / 100.0 * parentLength);
    return true;
}

// Works out the corner first, then adds the two lengths to it. In a 200 by 100 parent, {"x":
// "50%", "y": -20, "from": "topLeft"} starts at (0, 100), adds (100, -20) and gives (100, 80). An
// array, or a map without "from", keeps the default corner.
bool SceneValues::readPosition(const Value& value, const Size& parent, Vec2& out,
                               std::string& fault) {
    Vec2 corner;
    if (value.getType() == Value::Type::Map) {
        const ValueMap& map = value.asValueMap();
        if (!onlyKeys(map, {"x", "y", "from"}, fault)) {
            return false;
        }
        auto from = map.find("from");
        if (from != map.end()) {
            std::string name = from->second.asString();
            if (from->second.getType() != Value::Type::String) {
                fault = "'from' must be a corner name";
                return false;
            } else if (name == "bottomLeft") {
                corner = Vec2(0, 0);
            } else if (name == "bottomRight") {
                corner = Vec2(parent.width, 0);
            } else if (name == "topLeft") {
                corner = Vec2(0, parent.height);
            } else if (name == "topRight") {
                corner = Vec2(parent.width, parent.height);
            } else if (name == "center") {
                corner = Vec2(parent.width / 2, parent.height / 2);
            } else {
                fault = "unknown corner '" + name + "'";
                return false;
            }
        }
    }
    const Value* x = nullptr;
    const Value* y = nullptr;
    float px = 0, py = 0;
    // The x length is measured against the parent's width and y against its height. The short
    // circuit matters: the pointers are null until pairOf succeeds.
    if (!pairOf(value, "x", "y", x, y, fault) || !readLength(*x, parent.width, px, fault) ||
        !readLength(*y, parent.height, py, fault)) {
        return false;
    }
    out = corner + Vec2(px, py);
    return true;
}

// Takes the same steps as readPosition but without a corner, so "from" is a stray key here.
bool SceneValues::readSize(const Value& value, const Size& parent, Size& out, std::string& fault) {
    if (value.getType() == Value::Type::Map &&
        !onlyKeys(value.asValueMap(), {"width", "height"}, fault)) {
        return false;
    }
    const Value* w = nullptr;
    const Value* h = nullptr;
    float width = 0, height = 0;
    if (!pairOf(value, "width", "height", w, h, fault) ||
        !readLength(*w, parent.width, width, fault) ||
        !readLength(*h, parent.height, height, fault)) {
        return false;
    }
    // Tested on the resolved lengths, so "-10%" is caught as well as -10. Zero is a valid size.
    if (width < 0 || height < 0) {
        fault = "a size cannot be negative";
        return false;
    }
    out = Size(width, height);
    return true;
}

// There is no parent to measure against, so the members go through readNumber and a percentage
// string is a fault.
bool SceneValues::readPoint(const Value& value, Vec2& out, std::string& fault) {
    if (value.getType() == Value::Type::Map && !onlyKeys(value.asValueMap(), {"x", "y"}, fault)) {
        return false;
    }
    const Value* x = nullptr;
    const Value* y = nullptr;
    float px = 0, py = 0;
    if (!pairOf(value, "x", "y", x, y, fault) || !readNumber(*x, px, fault) ||
        !readNumber(*y, py, fault)) {
        return false;
    }
    out = Vec2(px, py);
    return true;
}

// A single 1.5 becomes (1.5, 1.5). Everything that is not a number goes to readPoint, whose fault
// texts then speak of a pair.
bool SceneValues::readScale(const Value& value, Vec2& out, std::string& fault) {
    if (isNumber(value)) {
        float scale = 0;
        if (!readNumber(value, scale, fault)) {
            return false;
        }
        out = Vec2(scale, scale);
        return true;
    }
    return readPoint(value, out, fault);
}

// Accepts exactly seven characters of text or exactly three whole numbers; there is no alpha and
// no short form such as "#fff".
bool SceneValues::readColor(const Value& value, Color3B& out, std::string& fault) {
    if (value.getType() == Value::Type::String) {
        const std::string& text = value.asString();
        // The search starts at index 1 to step over the '#'. As it admits hex digits only, the
        // strtoul call below can meet no sign, space or "0x" prefix and needs no error check.
        if (text.size() != 7 || text[0] != '#' ||
            text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            fault = "colour '" + text + "' is not #rrggbb";
            return false;
        }
        unsigned long rgb = std::strtoul(text.c_str() + 1, nullptr, 16);
        // Each cast keeps the low eight bits, which drops the channels above. For "#ff8000" the
        // shifts leave 0xff, 0xff80 and 0xff8000, giving 255, 128 and 0.
        out = Color3B{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                      static_cast<std::uint8_t>(rgb)};
        return true;
    }
    if (value.getType() != Value::Type::Vector || value.asValueVector().size() != 3) {
        fault = std::string("a colour is [r, g, b] or \"#rrggbb\", found ") + describe(value);
        return false;
    }
    std::uint8_t channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Value& channel = value.asValueVector()[static_cast<std::size_t>(i)];
        // A real is refused even when whole, so 128.0 is a fault while 128 is not. The range is
        // settled before the cast, which would otherwise wrap 256 to 0.
        if (channel.getType() != Value::Type::Integer || channel.asInt(-1) < 0 ||
            channel.asInt(-1) > 255) {
            fault = "colour channels are whole numbers from 0 to 255";
            return false;
        }
        channels[i] = static_cast<std::uint8_t>(channel.asInt());
    }
    out = Color3B{channels[0], channels[1], channels[2]};
    return true;
}

}  // namespace engine
