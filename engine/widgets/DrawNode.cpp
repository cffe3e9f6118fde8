/*
 * Turns simple shapes into a flat list of coloured triangles that a node keeps and redraws.
 * Polygons are cut up by ear clipping, circles become fans and lines become two-triangle bars,
 * from which polygon borders are built too. The triangles pile up in `vertices`, in node space and
 * in the order of the calls, until `clear` empties it. `draw` leaves that list alone and sends the
 * renderer a copy, moved to world space and faded by the opacity.
 */
#include "engine/widgets/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Twice the signed area of the triangle o, a, b: positive when the turn is counter-clockwise, 0
// when the three points lie on one line.
float cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, with `% count` closing the outline. Counter-clockwise is positive: the square
// (0,0), (2,0), (2,2), (0,2) gives 4, and walked backwards -4.
float signedArea(const Vec2* points, std::size_t count) {
    float area = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2& p = points[i];
        const Vec2& q = points[(i + 1) % count];
        area += p.x * q.y - q.x * p.y;
    }
    return area / 2;
}

// Expects a, b, c counter-clockwise. A point on an edge counts as inside, so an ear that touches
// another vertex is refused.
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping over a counter-clockwise outline; answers index triples. A degenerate rest
// (collinear points) is closed as a fan so no input loops forever.
std::vector<std::size_t> triangulate(const Vec2* points, std::size_t count) {
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = i;
    }
    // The corner and inside tests below hold only for a counter-clockwise walk, so a clockwise
    // outline has its indices reversed; the points stay where they are.
    if (signedArea(points, count) < 0) {
        std::reverse(order.begin(), order.end());
    }
    std::vector<std::size_t> triangles;
    std::size_t guard = 0;
    while (order.size() > 3 && guard < count * count) {
        ++guard;
        bool clipped = false;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::size_t prev = order[(i + order.size() - 1) % order.size()];
            const std::size_t cur = order[i];
            const std::size_t next = order[(i + 1) % order.size()];
            // A reflex or straight corner cannot be an ear.
            if (cross(points[prev], points[cur], points[next]) <= 0) {
                continue;
            }
            bool ear = true;
            for (std::size_t other : order) {
                if (other != prev && other != cur && other != next &&
                    insideTriangle(points[other], points[prev], points[cur], points[next])) {
                    ear = false;
                    break;
                }
            }
            if (ear) {
                // The clipped corner leaves the outline and the scan starts over, because its
                // neighbours now form new corners. For a square 0, 1, 2, 3 this emits 3, 0, 1, and
                // the fan below closes the rest with 1, 2, 3.
                triangles.insert(triangles.end(), {prev, cur, next});
                order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
        }
        if (!clipped) {
            break;
        }
    }
    for (std::size_t i = 1; i + 1 < order.size(); ++i) {
        triangles.insert(triangles.end(), {order[0], order[i], order[i + 1]});
    }
    return triangles;
}

}  // namespace

DrawNode* DrawNode::create() {
    return createAutoreleased<DrawNode>();
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    vertices.push_back(Vertex{a, Vec2(), color});
    vertices.push_back(Vertex{b, Vec2(), color});
    vertices.push_back(Vertex{c, Vec2(), color});
}

void DrawNode::drawPolygon(const Vec2* points, std::size_t count, const Color4F& fillColor,
                           float borderWidth, const Color4F& borderColor) {
    if (!points || count < 3) {
        return;
    }
    const Color4B fill = fillColor.toColor4B();
    // A fill whose alpha becomes 0 as a byte adds no triangles, yet the border is still drawn.
    if (fill.a > 0) {
        const std::vector<std::size_t> triangles = triangulate(points, count);
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            addTriangle(points[triangles[i]], points[triangles[i + 1]], points[triangles[i + 2]],
                        fill);
        }
    }
    if (borderWidth > 0) {
        addOutline(points, count, borderWidth, borderColor);
    }
    markSceneChanged();
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor,
                           float borderWidth, const Color4F& borderColor) {
    drawPolygon(points.data(), points.size(), fillColor, borderWidth, borderColor);
}

void DrawNode::addOutline(const Vec2* points, std::size_t count, float width,
                          const Color4F& color) {
    for (std::size_t i = 0; i < count; ++i) {
        // `drawSegment` takes the reach to each side, so a border 4 wide passes 2. The wrap to
        // point 0 closes the outline.
        drawSegment(points[i], points[(i + 1) % count], width / 2, color);
    }
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[] = {origin, Vec2(destination.x, origin.y), destination,
                            Vec2(origin.x, destination.y)};
    drawPolygon(corners, 4, color, 0, Color4F());
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    drawSolidCircle(centre, radius, 24, color);
}

void DrawNode::drawSolidCircle(const Vec2& centre, float radius, unsigned segments,
                               const Color4F& color) {
    if (radius <= 0 || segments < 3) {
        return;
    }
    std::vector<Vec2> points(segments);
    for (unsigned i = 0; i < segments; ++i) {
        const float angle = 2 * kPi * i / segments;
        points[i] = centre + Vec2(std::cos(angle), std::sin(angle)) * radius;
    }
    const Color4B fill = color.toColor4B();
    // A circle is convex, so a fan from its first rim point fills it without `triangulate`: n
    // segments give n - 2 triangles, 22 for a dot.
    for (unsigned i = 1; i + 1 < segments; ++i) {
        addTriangle(points[0], points[i], points[i + 1], fill);
    }
    markSceneChanged();
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    const Vec2 delta = to - from;
    const float length = delta.length();
    // A segment without length has no direction; returning here avoids dividing by zero below.
    if (radius <= 0 || length <= 0) {
        return;
    }
    // Square ends reach `radius` past each point, so outlines meet without notches at corners.
    const Vec2 along = delta / length * radius;
    const Vec2 across(-along.y, along.x);
    // From (0,0) to (10,0) with radius 2, the corners a to d are (-2,2), (-2,-2), (12,-2) and
    // (12,2).
    const Vec2 a = from - along + across;
    const Vec2 b = from - along - across;
    const Vec2 c = to + along - across;
    const Vec2 d = to + along + across;
    const Color4B fill = color.toColor4B();
    addTriangle(a, b, c, fill);
    addTriangle(a, c, d, fill);
    markSceneChanged();
}

void DrawNode::clear() {
    vertices.clear();
    markSceneChanged();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                    std::uint8_t displayedOpacity) {
    if (vertices.empty() || displayedOpacity == 0) {
        return;
    }
    // Working on a copy keeps `vertices` in node space; transforming them in place would add up
    // the movement and the fading from one frame to the next.
    scratch.assign(vertices.begin(), vertices.end());
    for (Vertex& vertex : scratch) {
        vertex.position = nodeToWorld.apply(vertex.position);
        // Adding 127 rounds to the nearest value: alpha 200 at opacity 200 gives 157, where plain
        // division would give 156.
        vertex.color.a = static_cast<std::uint8_t>((vertex.color.a * displayedOpacity + 127) / 255);
    }
    renderer.drawTriangles(nullptr, scratch.data(), scratch.size(), BlendMode::Normal);
}

}  // namespace engine
