/*
 * Makes signed-distance functions for basic figures and combines them into larger ones. Each maker
 * pairs a lambda with a bounding box, and the figures with corners or sampled curves reduce to a
 * point list handed to polygon. Combining methods capture copies of their operands' functions, so
 * a result outlives the shapes it came from, and evaluating it runs through the whole nested
 * chain. Whoever adds an operation must also derive a box that still covers the result.
 */
#include "tools/assetgen/Shape.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace assetgen {

Bounds Bounds::joined(const Bounds& o) const {
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
}

Bounds Bounds::met(const Bounds& o) const {
    // Boxes that do not overlap give an inverted result, with left beyond right or top beyond
    // bottom.
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
}

Shape Shape::circle(Vec centre, float radius) {
    return Shape(
        [centre, radius](Vec p) { return (p - centre).length() - radius; },
        Bounds{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius});
}

Shape Shape::ellipse(Vec centre, float radiusX, float radiusY) {
    return Shape(
        [centre, radiusX, radiusY](Vec p) {
            Vec q = p - centre;
            Vec n{q.x / radiusX, q.y / radiusY};
            float k = n.length();
            // At the centre the gradient vanishes too, so the distance to the nearest edge, the
            // shorter radius, is answered directly.
            if (k < 1e-6f) {
                return -std::min(radiusX, radiusY);
            }
            // First-order distance: the implicit value over its gradient length.
            Vec gradient{n.x / radiusX, n.y / radiusY};
            // With radii 10 and 5 and a point 20 to the right, k is 2 and the gradient 0.2, giving
            // 2 * 1 / 0.2 = 10, the true distance.
            return k * (k - 1) / std::max(gradient.length(), 1e-6f);
        },
        Bounds{centre.x - radiusX, centre.y - radiusY, centre.x + radiusX, centre.y + radiusY});
}

Shape Shape::roundedBox(Vec centre, Vec halfSize, float cornerRadius) {
    float r = std::min({cornerRadius, halfSize.x, halfSize.y});
    return Shape(
        [centre, halfSize, r](Vec p) {
            // Mirrors the point into one quadrant and measures from the centre of that corner's
            // arc. For a half size of 10 by 10 and r = 2, a point 13 to the right gives q = (5,
            // -8) and the distance 5 - 2 = 3; the box's centre gives -8 - 2 = -10.
            Vec q{std::fabs(p.x - centre.x) - halfSize.x + r,
                  std::fabs(p.y - centre.y) - halfSize.y + r};
            Vec outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        Bounds{centre.x - halfSize.x, centre.y - halfSize.y, centre.x + halfSize.x,
               centre.y + halfSize.y});
}

Shape Shape::polygon(std::vector<Vec> points) {
    // Needs at least one point, as the box starts from the first.
    Bounds bounds{points.front().x, points.front().y, points.front().x, points.front().y};
    for (Vec p : points) {
        bounds = bounds.joined(Bounds{p.x, p.y, p.x, p.y});
    }
    // Copies of the distance function share this one list instead of duplicating it; being const,
    // it can be read from several threads.
    auto shared = std::make_shared<const std::vector<Vec>>(std::move(points));
    return Shape(
        [shared](Vec p) {
            const std::vector<Vec>& v = *shared;
            // Distances stay squared through the loop, leaving a single square root for the end.
            float nearest = (p - v[0]).dot(p - v[0]);
            bool inside = false;
            for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                Vec edge = v[j] - v[i];
                Vec w = p - v[i];
                // The clamp keeps the nearest point on the edge itself rather than on its endless
                // line. Neighbouring corners must differ, because the edge's squared length is the
                // divisor.
                float t = std::clamp(w.dot(edge) / edge.dot(edge), 0.0f, 1.0f);
                Vec away = w - edge * t;
                nearest = std::min(nearest, away.dot(away));
                // Even-odd crossing test of a ray to the right.
                bool upper = p.y >= v[i].y;
                bool lower = p.y < v[j].y;
                bool crossesRight = edge.cross(w) > 0;
                // An edge counts only if its ends lie on different sides of p's row. A corner
                // exactly on the row falls on the same side for both of its edges, so it is
                // neither counted twice nor missed.
                if ((upper && lower && crossesRight) || (!upper && !lower && !crossesRight)) {
                    inside = !inside;
                }
            }
            float d = std::sqrt(nearest);
            return inside ? -d : d;
        },
        bounds);
}

Shape Shape::regularPolygon(Vec centre, float radius, int corners, float rotation) {
    std::vector<Vec> points;
    for (int i = 0; i < corners; ++i) {
        float angle = rotation + 2 * kPi * i / corners;
        // Angle 0 gives (0, -1), which is up because y grows downwards; further corners follow
        // clockwise.
        points.push_back(centre + Vec{std::sin(angle), -std::cos(angle)} * radius);
    }
    return polygon(std::move(points));
}

Shape Shape::star(Vec centre, float outerRadius, float innerRadius, int points) {
    std::vector<Vec> corners;
    for (int i = 0; i < points * 2; ++i) {
        float angle = kPi * i / points;
        // Tips and notches alternate: 5 points make 10 corners, 36 degrees apart, the even ones on
        // the outer radius.
        float r = (i % 2 == 0) ? outerRadius : innerRadius;
        corners.push_back(centre + Vec{std::sin(angle), -std::cos(angle)} * r);
    }
    return polygon(std::move(corners));
}

Shape Shape::heart(Vec centre, float size) {
    // The classic heart curve, sampled finely; its width is 32 units and its height about 29.
    std::vector<Vec> points;
    constexpr int kSamples = 96;
    float unit = size / 32.0f;
    for (int i = 0; i < kSamples; ++i) {
        float t = 2 * kPi * i / kSamples;
        float s = std::sin(t);
        float x = 16 * s * s * s;
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve's y runs from about 12 down to -17. Flipping it and shifting by 2.5 puts it at
        // roughly -14.5 to 14.5, centred on `centre`.
        points.push_back(centre + Vec{x * unit, (-y - 2.5f) * unit});
    }
    return polygon(std::move(points));
}

Shape Shape::drop(Vec centre, float size) {
    std::vector<Vec> points;
    constexpr int kSamples = 96;
    float half = size / 2;
    for (int i = 0; i < kSamples; ++i) {
        float t = 2 * kPi * i / kSamples;
        float half_t = std::sin(t / 2);
        // The squared half-angle sine is 0 at the top and 1 at the bottom, which pinches the upper
        // end to a point. The full width comes to about 0.96 of `size`.
        float x = std::sin(t) * half_t * half_t * 0.78f;
        float y = std::cos(t);
        points.push_back(centre + Vec{x * size * 0.95f, -y * half});
    }
    return polygon(std::move(points));
}

Shape Shape::segment(Vec a, Vec b, float radius) {
    Bounds bounds =
        Bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}
            .grown(radius);
    return Shape(
        [a, b, radius](Vec p) {
            Vec ab = b - a;
            // When both ends coincide the lower limit avoids dividing by zero, t becomes 0 and the
            // capsule is a circle.
            float t = std::clamp((p - a).dot(ab) / std::max(ab.dot(ab), 1e-6f), 0.0f, 1.0f);
            return (p - (a + ab * t)).length() - radius;
        },
        bounds);
}

Shape Shape::offset(float radius) const {
    Distance inner = distance;
    // Shrinking keeps the old box, which is larger than needed but still covers the shape.
    return Shape([inner, radius](Vec p) { return inner(p) - radius; },
                 bounds.grown(std::max(radius, 0.0f)));
}

Shape Shape::outline(float width) const {
    Distance inner = distance;
    float half = width / 2;
    // The ring straddles the edge: a width of 4 covers distances from -2 to 2.
    return Shape([inner, half](Vec p) { return std::fabs(inner(p)) - half; }, bounds.grown(half));
}

Shape Shape::moved(Vec by) const {
    Distance inner = distance;
    // Looking up the point shifted back by `by` makes the figure appear shifted forward.
    return Shape([inner, by](Vec p) { return inner(p - by); }, bounds.moved(by));
}

Shape Shape::unite(const Shape& other) const {
    Distance a = distance;
    Distance b = other.distance;
    return Shape([a, b](Vec p) { return std::min(a(p), b(p)); }, bounds.joined(other.bounds));
}

Shape Shape::uniteSmooth(const Shape& other, float radius) const {
    Distance a = distance;
    Distance b = other.distance;
    return Shape(
        [a, b, radius](Vec p) {
            float da = a(p);
            float db = b(p);
            float h = clamp01(0.5f + 0.5f * (db - da) / radius);
            // Where both distances are equal, h is 0.5 and the blend takes off a quarter of the
            // radius: two distances of 1 with radius 8 give 1 - 2 = -1, so the gap is filled. Once
            // they differ by the radius or more, the nearer one is left unchanged. `radius` must
            // not be zero, and the box is grown because the filling can reach past both shapes.
            return mix(db, da, h) - radius * h * (1 - h);
        },
        bounds.joined(other.bounds).grown(radius));
}

Shape Shape::intersect(const Shape& other) const {
    Distance a = distance;
    Distance b = other.distance;
    return Shape([a, b](Vec p) { return std::max(a(p), b(p)); }, bounds.met(other.bounds));
}

Shape Shape::subtract(const Shape& other) const {
    Distance a = distance;
    Distance b = other.distance;
    // Negating b swaps its inside and outside, so this intersects a with everything outside b.
    // That can only remove area, hence the unchanged box.
    return Shape([a, b](Vec p) { return std::max(a(p), -b(p)); }, bounds);
}

}  // namespace assetgen
