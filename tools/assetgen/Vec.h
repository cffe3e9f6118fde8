#pragma once

#include <cmath>

namespace assetgen {

// A point or offset in picture pixels: x to the right, y downwards, as the rows are stored.
struct Vec {
    float x = 0;
    float y = 0;

    constexpr Vec() = default;
    constexpr Vec(float x, float y) : x(x), y(y) {}

    constexpr Vec operator+(Vec o) const { return {x + o.x, y + o.y}; }
    constexpr Vec operator-(Vec o) const { return {x - o.x, y - o.y}; }
    constexpr Vec operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec operator-() const { return {-x, -y}; }

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float dot(Vec o) const { return x * o.x + y * o.y; }
    constexpr float cross(Vec o) const { return x * o.y - y * o.x; }
    // Turned by `radians`, clockwise on the picture since y points down.
    Vec rotated(float radians) const {
        float c = std::cos(radians);
        float s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
};

constexpr float kPi = 3.14159265358979f;

inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

inline float smoothstep(float edge0, float edge1, float v) {
    float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

inline float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace assetgen
