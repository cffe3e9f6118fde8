#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// Simple shapes in node space, kept until `clear`: filled polygons with an optional border,
// filled rectangles, dots and circles, thick segments. Used for the stencils of clipping nodes and
// for plain shapes. Colours are straight alpha and are further faded by the node's opacity. Main
// thread only.
class DrawNode : public Node {
public:
    static DrawNode* create();

    // A simple polygon (convex or not, either winding); fewer than 3 points draw nothing. The
    // border is `borderWidth` points wide, centred on the outline; 0 draws none.
    void drawPolygon(const Vec2* points, std::size_t count, const Color4F& fillColor,
                     float borderWidth, const Color4F& borderColor);
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    // Corners `origin` and `destination` (any two opposite ones).
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    void drawSolidCircle(const Vec2& centre, float radius, unsigned segments, const Color4F& color);
    // A line `radius` points to each side of the path from `from` to `to`, square ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void clear();

    std::size_t getTriangleCount() const { return vertices.size() / 3; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;

private:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    void addOutline(const Vec2* points, std::size_t count, float width, const Color4F& color);

    std::vector<Vertex> vertices;  // node space
    std::vector<Vertex> scratch;
};

}  // namespace engine
