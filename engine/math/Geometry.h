/*
 * Provides small value types for 2D geometry and colour that are passed and returned by value and
 * own no resources. A rectangle derives its edges from its origin point and its size, and the
 * affine map turns points into points and rectangles into their bounding boxes. Comparisons are
 * exact, field by field, with no tolerance for float rounding. Float colours become byte colours
 * in one direction only, with clamping and rounding on the way.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Points of the design space: origin at the lower left, y upwards.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x, float y) : x(x), y(y) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The caller keeps `s` away from zero, which would give infinities or NaN at run time.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    // Goes through operator+, and `o` is a copy, so `v += v` doubles both components.
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    // Exact float comparison: results of different calculations may differ in the last bit, and a
    // NaN component makes a vector unequal even to itself.
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }

    // (3, 4) gives sqrt(9 + 16) = 5.
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float width, float height) : width(width), height(height) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

// Assumes a width and height of zero or more. With a negative width the maximum x lies below the
// minimum, so containsPoint rejects every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : origin(x, y), size(width, height) {}
    constexpr Rect(Vec2 origin, Size size) : origin(origin), size(size) {}

    constexpr float getMinX() const { return origin.x; }
    // Edges are computed on each call, not stored: origin 10 and width 20 give a maximum of 30 and
    // a middle of 20.
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    // Edges count as inside, so a tap on a button's border still hits it.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Tests for a gap on either axis and negates it. Touching edges intersect: spans 0..10 and
    // 10..20 pass because 10 < 10 is false.
    constexpr bool intersectsRect(const Rect& o) const {
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

// 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    // The defaults form the identity map, which is what `{}` yields in identity() and inverse().
    // The order matters to the brace lists below.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The map that applies `inner` first and then this one.
    constexpr AffineTransform concat(const AffineTransform& inner) const {
        // Each line is one column of the product, and only the last adds this map's own shift.
        // Scaling by 2 after a shift of 5 gives tx = 2 * 5 + 0 = 10, so x = 1 goes to 12; the
        // opposite order would give 7.
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    // Undoes apply(): the linear part is inverted through the determinant, and the shift is the
    // negated old shift sent through that inverse. For scale 2 and tx = 10, det is 4, a becomes
    // 0.5 and tx becomes -20 * 0.25 = -5, so 12 returns to 1.
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A map that flattens the plane, such as a scale of 0, has no inverse; the caller gets the
        // identity and no other sign of it.
        if (det == 0) {
            return {};
        }
        float inv = 1 / det;
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // The smallest upright rectangle holding the image of `rect`.
    Rect applyToRect(const Rect& rect) const {
        // All four corners are mapped because a rotation or mirroring can make any of them the
        // extreme one. A quarter turn (a = 0, b = 1, c = -1, d = 0) takes a 2 by 1 rectangle at
        // the origin to one at (-1, 0) sized 1 by 2.
        Vec2 p0 = apply({rect.getMinX(), rect.getMinY()});
        Vec2 p1 = apply({rect.getMaxX(), rect.getMinY()});
        Vec2 p2 = apply({rect.getMinX(), rect.getMaxY()});
        Vec2 p3 = apply({rect.getMaxX(), rect.getMaxY()});
        float minX = std::min({p0.x, p1.x, p2.x, p3.x});
        float maxX = std::max({p0.x, p1.x, p2.x, p3.x});
        float minY = std::min({p0.y, p1.y, p2.y, p3.y});
        float maxY = std::max({p0.y, p1.y, p2.y, p3.y});
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Color3B o) const { return !(*this == o); }
};

// Alpha takes part in equality, so two colours with the same red, green and blue but different
// opacity are unequal.
struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr bool operator==(Color4B o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(Color4B o) const { return !(*this == o); }
};

// Channels may hold values outside 0..1; they are limited only on conversion to bytes.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color4B toColor4B() const {
        auto channel = [](float v) {
            // Clamping first keeps the cast within a byte's range, and adding 0.5 turns truncation
            // into rounding: 0.5 gives 127.5 + 0.5 = 128, 1 gives 255.5 and so 255, and 2 is
            // clamped to 255 as well.
            return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        return {channel(r), channel(g), channel(b), channel(a)};
    }
};

}  // namespace engine
