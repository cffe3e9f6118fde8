#pragma once

#include <cstdint>

#include "engine/math/Geometry.h"

// Texel and framebuffer words: RGBA8 premultiplied by alpha, red in the lowest byte (the byte
// order R, G, B, A in memory on the little-endian machines we build for). For arithmetic a word is
// spread over a 64-bit integer with one channel in each 16-bit lane, so one multiplication scales
// all four channels without carries between them. Internal to the software renderer and Texture2D.
namespace engine::pixel {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "texel words assume little-endian bytes");

inline constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFull;

constexpr std::uint32_t pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
constexpr std::uint32_t alphaOf(std::uint32_t p) {
    return p >> 24;
}

// Channels into 16-bit lanes (red, blue, green, alpha from the low end) and back.
constexpr std::uint64_t spread(std::uint32_t p) {
    return (p & 0x00FF00FFu) | (static_cast<std::uint64_t>(p & 0xFF00FF00u) << 24);
}
constexpr std::uint32_t gather(std::uint64_t lanes) {
    return static_cast<std::uint32_t>((lanes & 0x00FF00FFu) | ((lanes >> 24) & 0xFF00FF00u));
}

// Each lane holds a product of two bytes; answers every lane / 255, rounded.
constexpr std::uint64_t divideLanesBy255(std::uint64_t lanes) {
    lanes += 0x0080008000800080ull;
    return ((lanes + ((lanes >> 8) & kLanes)) >> 8) & kLanes;
}

// Every channel times f / 255 (f in 0 ... 255).
constexpr std::uint32_t scale(std::uint32_t p, std::uint32_t f) {
    return gather(divideLanesBy255(spread(p) * f));
}

// Channel-by-channel product of two premultiplied colours (a texel tinted by a vertex colour).
constexpr std::uint32_t modulate(std::uint32_t p, std::uint32_t q) {
    std::uint64_t products = static_cast<std::uint64_t>((p & 0xFFu) * (q & 0xFFu)) |
                             static_cast<std::uint64_t>((p >> 16 & 0xFFu) * (q >> 16 & 0xFFu))
                                 << 16 |
                             static_cast<std::uint64_t>((p >> 8 & 0xFFu) * (q >> 8 & 0xFFu)) << 32 |
                             static_cast<std::uint64_t>((p >> 24) * (q >> 24)) << 48;
    return gather(divideLanesBy255(products));
}

constexpr std::uint32_t premultiply(std::uint32_t straight) {
    return scale(straight | 0xFF000000u, alphaOf(straight));
}

inline Color4B unpremultiply(std::uint32_t p) {
    std::uint32_t a = alphaOf(p);
    if (a == 0) {
        return {0, 0, 0, 0};
    }
    auto channel = [a](std::uint32_t c) {
        return static_cast<std::uint8_t>(c >= a ? 255 : (c * 255 + a / 2) / a);
    };
    return {channel(p & 0xFFu), channel(p >> 8 & 0xFFu), channel(p >> 16 & 0xFFu),
            static_cast<std::uint8_t>(a)};
}

// Source over destination, both premultiplied. Dividing by 256 instead of 255 (with the weight
// nudged up and the result rounded) keeps an opaque destination opaque and is within one level of
// exact, at the cost of one multiplication in the hottest loop.
constexpr std::uint32_t blendNormal(std::uint32_t dst, std::uint32_t src) {
    std::uint32_t keep = 255 - alphaOf(src);
    keep += keep >> 7;
    return src + gather(((spread(dst) * keep + 0x0080008000800080ull) >> 8) & kLanes);
}

// Source added onto destination, each channel saturating at 255.
constexpr std::uint32_t blendAdditive(std::uint32_t dst, std::uint32_t src) {
    std::uint64_t sum = spread(dst) + spread(src);
    std::uint64_t overflow = sum & 0x0100010001000100ull;
    return gather((sum | (overflow - (overflow >> 8))) & kLanes);
}

// a + (b − a)·f / 256 on every channel, f in 0 ... 256.
constexpr std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    return gather(((spread(a) * (256 - f) + spread(b) * f) >> 8) & kLanes);
}

// Bilinear mix of four texels with weights that add up to 256.
constexpr std::uint32_t mix(std::uint32_t t00, std::uint32_t t10, std::uint32_t t01,
                            std::uint32_t t11, std::uint32_t w00, std::uint32_t w10,
                            std::uint32_t w01, std::uint32_t w11) {
    std::uint64_t sum =
        spread(t00) * w00 + spread(t10) * w10 + spread(t01) * w01 + spread(t11) * w11;
    return gather((sum >> 8) & kLanes);
}

}  // namespace engine::pixel
