#pragma once

#include <functional>
#include <vector>

#include "tools/assetgen/Vec.h"

namespace assetgen {

// A box in pixels, used to limit how much of a picture a shape has to be evaluated over.
struct Bounds {
    float left = 0, top = 0, right = 0, bottom = 0;

    Bounds grown(float by) const { return {left - by, top - by, right + by, bottom + by}; }
    Bounds moved(Vec by) const { return {left + by.x, top + by.y, right + by.x, bottom + by.y}; }
    Bounds joined(const Bounds& o) const;
    Bounds met(const Bounds& o) const;
};

// A filled region given by its signed distance in pixels: negative inside, positive outside,
// zero on the edge. Distances that are only close to exact (ellipses, blends) still give clean
// one-pixel anti-aliasing, which is all the pictures need. Shapes are plain values and may be
// evaluated from any thread.
class Shape {
public:
    using Distance = std::function<float(Vec)>;

    Shape(Distance distance, Bounds bounds) : distance(std::move(distance)), bounds(bounds) {}

    float operator()(Vec p) const { return distance(p); }
    const Bounds& getBounds() const { return bounds; }

    static Shape circle(Vec centre, float radius);
    static Shape ellipse(Vec centre, float radiusX, float radiusY);
    // A rectangle with rounded corners; `cornerRadius` is clamped to half the shorter side.
    static Shape roundedBox(Vec centre, Vec halfSize, float cornerRadius);
    // A closed polygon, any winding, simple (not self-crossing).
    static Shape polygon(std::vector<Vec> points);
    // A regular polygon with one corner straight up.
    static Shape regularPolygon(Vec centre, float radius, int corners, float rotation = 0);
    // A star of `points` tips, one straight up.
    static Shape star(Vec centre, float outerRadius, float innerRadius, int points);
    static Shape heart(Vec centre, float size);
    // A drop with its point upwards; `size` is the height.
    static Shape drop(Vec centre, float size);
    // A capsule between two points.
    static Shape segment(Vec a, Vec b, float radius);

    // Grown by `radius` (negative shrinks), which also rounds outer corners.
    Shape offset(float radius) const;
    // The ring of the edge, `width` wide.
    Shape outline(float width) const;
    Shape moved(Vec by) const;
    Shape unite(const Shape& other) const;
    // Union with a blend of `radius` pixels, for soft, jelly-like joins.
    Shape uniteSmooth(const Shape& other, float radius) const;
    Shape intersect(const Shape& other) const;
    Shape subtract(const Shape& other) const;

private:
    Distance distance;
    Bounds bounds;
};

}  // namespace assetgen
