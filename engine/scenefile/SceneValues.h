#pragma once

#include <string>

#include "engine/files/Value.h"
#include "engine/math/Geometry.h"

namespace engine {

// Readers of the value forms a scene file uses, shared by node properties and timeline
// keyframes. Each answers false with `fault` saying what is wrong (never touching `out` then).
// Lengths are numbers of points or percentages of the parent ("50%"). Stateless: any thread may
// call them.
class SceneValues {
public:
    // A number, or a string "N%" taken as N percent of `parentLength`.
    static bool readLength(const Value& value, float parentLength, float& out, std::string& fault);
    // [x, y], or {"x": …, "y": …, "from": corner} where the corner of the parent is one of
    // "bottomLeft" (the default), "bottomRight", "topLeft", "topRight", "center"; the lengths are
    // added to that corner, so {"x": 10, "y": -20, "from": "topLeft"} is 10 right of the left
    // edge and 20 below the top.
    static bool readPosition(const Value& value, const Size& parent, Vec2& out, std::string& fault);
    // [width, height] or {"width": …, "height": …}, lengths as above.
    static bool readSize(const Value& value, const Size& parent, Size& out, std::string& fault);
    // [x, y] or {"x": …, "y": …} of plain numbers.
    static bool readPoint(const Value& value, Vec2& out, std::string& fault);
    // One number for both axes, or a point.
    static bool readScale(const Value& value, Vec2& out, std::string& fault);
    // [r, g, b] of 0 … 255, or "#rrggbb".
    static bool readColor(const Value& value, Color3B& out, std::string& fault);
    static bool readNumber(const Value& value, float& out, std::string& fault);

    // "a number", "a string", … for fault texts.
    static const char* describe(const Value& value);
};

}  // namespace engine
