/*
 * Holds a picture as floating-point pixels whose colours are already multiplied by their alpha,
 * and converts to and from ordinary 8-bit RGBA at the edges. Loading multiplies the colours in,
 * drawing composites in that form, and export divides them out again before the PNG encoder sees
 * them. Code that touches the pixels directly must keep colour and alpha scaled together.
 */
#include "tools/assetgen/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/image/PngWriter.h"

namespace assetgen {

Canvas::Canvas(int width, int height)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * height) {}

// Expects width × height × 4 bytes, tightly packed, with colours not yet multiplied by alpha.
Canvas Canvas::fromRgba8(int width, int height, const std::uint8_t* rgba) {
    Canvas canvas(width, height);
    for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
        const std::uint8_t* p = rgba + i * 4;
        float alpha = p[3] / 255.0f;
        canvas.pixels[i] = {p[0] / 255.0f * alpha, p[1] / 255.0f * alpha, p[2] / 255.0f * alpha,
                            alpha};
    }
    return canvas;
}

Canvas Canvas::loadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // A file that cannot be loaded or converted gives a default canvas rather than an error, so
    // callers have to check for it.
    if (!loaded) {
        return {};
    }
    // This format fixes the byte order as red, green, blue, alpha on any machine, which fromRgba8
    // relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        return {};
    }
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // Surface rows may carry padding, so each is found through the pitch and copied without
        // it.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + rgba->w * 4,
                  rows.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    Canvas canvas = fromRgba8(rgba->w, rgba->h, rows.data());
    SDL_FreeSurface(rgba);
    return canvas;
}

// The colour comes in unmultiplied and is scaled here. White at half coverage over an empty pixel
// stores 0.5 in all four channels. Points outside the canvas are ignored.
void Canvas::blend(int x, int y, const Rgba& colour, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    float alpha = clamp01(colour.a * coverage);
    if (alpha <= 0) {
        return;
    }
    Pixel& p = at(x, y);
    float keep = 1 - alpha;
    p.r = colour.r * alpha + p.r * keep;
    p.g = colour.g * alpha + p.g * keep;
    p.b = colour.b * alpha + p.b * keep;
    p.a = alpha + p.a * keep;
}

void Canvas::drawCanvas(const Canvas& source, int left, int top, float opacity) {
    for (int y = 0; y < source.height; ++y) {
        int ty = top + y;
        if (ty < 0 || ty >= height) {
            continue;
        }
        for (int x = 0; x < source.width; ++x) {
            int tx = left + x;
            if (tx < 0 || tx >= width) {
                continue;
            }
            const Pixel& s = source.at(x, y);
            float sa = s.a * opacity;
            if (sa <= 0) {
                continue;
            }
            Pixel& d = at(tx, ty);
            float keep = 1 - sa;
            // The source is already multiplied by its own alpha, so it is scaled by the opacity
            // alone; using sa would darken soft edges.
            d.r = s.r * opacity + d.r * keep;
            d.g = s.g * opacity + d.g * keep;
            d.b = s.b * opacity + d.b * keep;
            d.a = sa + d.a * keep;
        }
    }
}

void Canvas::multiplyAlpha(const std::vector<float>& coverage) {
    // Stops at the shorter of the two, so pixels without a coverage value stay as they are.
    for (std::size_t i = 0; i < pixels.size() && i < coverage.size(); ++i) {
        float c = clamp01(coverage[i]);
        pixels[i].r *= c;
        pixels[i].g *= c;
        pixels[i].b *= c;
        pixels[i].a *= c;
    }
}

std::vector<std::uint8_t> Canvas::toRgba8() const {
    // A 4 × 4 Bayer matrix, spread to less than half a step so flat colours stay exact.
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<std::uint8_t> out(pixels.size() * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Pixel& p = at(x, y);
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * width + x) * 4];
            // The offset runs from about -0.42 to 0.42. A value of exactly 200 therefore always
            // rounds to 200, while 100.5 becomes 100 or 101 depending on the position, which
            // breaks up banding in gradients.
            float dither = (kBayer[y & 3][x & 3] - 7.5f) / 16.0f * 0.9f;
            auto quantise = [dither](float v) {
                float scaled = std::floor(clamp01(v) * 255.0f + 0.5f + dither);
                return static_cast<std::uint8_t>(scaled < 0 ? 0 : (scaled > 255 ? 255 : scaled));
            };
            std::uint8_t alpha = quantise(p.a);
            // Pixels that round to nothing are cleared and skipped, which also avoids dividing by
            // a zero alpha below.
            if (alpha == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Divides by the exact alpha, not the rounded one, so rounding does not shift the
            // colour.
            float inverse = 1.0f / p.a;
            o[0] = quantise(p.r * inverse);
            o[1] = quantise(p.g * inverse);
            o[2] = quantise(p.b * inverse);
            o[3] = alpha;
        }
    }
    return out;
}

std::vector<std::uint8_t> Canvas::encodePng() const {
    std::vector<std::uint8_t> rgba = toRgba8();
    return engine::PngWriter::encode(rgba.data(), width, height);
}

}  // namespace assetgen
