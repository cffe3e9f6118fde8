#pragma once

#include <cstdint>

#include "engine/math/Geometry.h"

// Texel and framebuffer words: RGBA8 premultiplied by alpha, red in the lowest byte (the byte
// order R, G, B, A in memory on the little-endian machines we build for). The operations work on
// two channels at once (red+blue, green+alpha) in the 16-bit lanes of one 32-bit word. Internal to
// the software renderer and Texture2D.
namespace engine::pixel {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "texel words assume little-endian bytes");

inline constexpr std::uint32_t kLaneMask = 0x00FF00FFu;

constexpr std::uint32_t pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
constexpr std::uint32_t alphaOf(std::uint32_t p) {
    return p >> 24;
}

// Each 16-bit lane holds a product of two bytes; answers lane / 255, rounded, in the low byte.
constexpr std::uint32_t divideLanesBy255(std::uint32_t lanes) {
    lanes += 0x00800080u;
    return ((lanes + ((lanes >> 8) & kLaneMask)) >> 8) & kLaneMask;
}

// Every channel times f / 255 (f in 0 ... 255).
constexpr std::uint32_t scale(std::uint32_t p, std::uint32_t f) {
    return divideLanesBy255((p & kLaneMask) * f) |
           (divideLanesBy255(((p >> 8) & kLaneMask) * f) << 8);
}

// Channel-by-channel product of two premultiplied colours (a texel tinted by a vertex colour).
constexpr std::uint32_t modulate(std::uint32_t p, std::uint32_t q) {
    std::uint32_t rb =
        divideLanesBy255((p & 0xFFu) * (q & 0xFFu) | ((p >> 16 & 0xFFu) * (q >> 16 & 0xFFu)) << 16);
    std::uint32_t ga =
        divideLanesBy255((p >> 8 & 0xFFu) * (q >> 8 & 0xFFu) | ((p >> 24) * (q >> 24)) << 16);
    return rb | (ga << 8);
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

// Source over destination, both premultiplied.
constexpr std::uint32_t blendNormal(std::uint32_t dst, std::uint32_t src) {
    return src + scale(dst, 255 - alphaOf(src));
}

// Source added onto destination, each channel saturating at 255.
constexpr std::uint32_t blendAdditive(std::uint32_t dst, std::uint32_t src) {
    std::uint32_t rb = (dst & kLaneMask) + (src & kLaneMask);
    std::uint32_t ga = ((dst >> 8) & kLaneMask) + ((src >> 8) & kLaneMask);
    rb |= (rb & 0x01000100u) - ((rb & 0x01000100u) >> 8);
    ga |= (ga & 0x01000100u) - ((ga & 0x01000100u) >> 8);
    return (rb & kLaneMask) | ((ga & kLaneMask) << 8);
}

// a + (b − a)·f / 256 on every channel, f in 0 ... 256.
constexpr std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    std::uint32_t g = 256 - f;
    std::uint32_t rb = ((a & kLaneMask) * g + (b & kLaneMask) * f) >> 8;
    std::uint32_t ga = (((a >> 8) & kLaneMask) * g + ((b >> 8) & kLaneMask) * f) >> 8;
    return (rb & kLaneMask) | ((ga & kLaneMask) << 8);
}

}  // namespace engine::pixel
