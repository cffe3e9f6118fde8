#pragma once

#include <cstdint>

#include "tools/assetgen/Vec.h"

namespace assetgen {

// A colour with straight (not premultiplied) alpha, every channel 0 … 1.
struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    constexpr Rgba() = default;
    constexpr Rgba(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}

    // From 0xRRGGBB, opaque.
    static constexpr Rgba hex(std::uint32_t rgb, float alpha = 1) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
                alpha};
    }

    Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Towards white (amount > 0) or black (amount < 0), keeping alpha.
    Rgba shaded(float amount) const {
        if (amount >= 0) {
            return {mix(r, 1, amount), mix(g, 1, amount), mix(b, 1, amount), a};
        }
        return {r * (1 + amount), g * (1 + amount), b * (1 + amount), a};
    }
};

inline Rgba mix(const Rgba& from, const Rgba& to, float t) {
    return {mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t), mix(from.a, to.a, t)};
}

}  // namespace assetgen
