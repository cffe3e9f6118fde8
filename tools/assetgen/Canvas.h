#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/Colour.h"

namespace assetgen {

// A picture being drawn: premultiplied float RGBA, rows from the top, transparent when made.
// Compositing in floats keeps layered shading free of rounding; it is turned into straight 8-bit
// RGBA only when saved. A plain value; one thread at a time.
class Canvas {
public:
    struct Pixel {
        float r = 0, g = 0, b = 0, a = 0;
    };

    Canvas() = default;
    Canvas(int width, int height);
    // From straight-alpha RGBA8 rows, as pictures are stored.
    static Canvas fromRgba8(int width, int height, const std::uint8_t* rgba);
    // A PNG file read back (through SDL_image); an empty canvas when it cannot be read.
    static Canvas loadPng(const std::string& path);

    int getWidth() const { return width; }
    int getHeight() const { return height; }

    Pixel& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // Source-over of `colour` on one pixel at `coverage` (0 … 1); outside the canvas does nothing.
    void blend(int x, int y, const Rgba& colour, float coverage);
    // Source-over of another picture with its top-left corner at (left, top), times `opacity`.
    void drawCanvas(const Canvas& source, int left, int top, float opacity = 1);
    // Multiplies every pixel's alpha (and premultiplied colour) by a mask value from `coverage`.
    void multiplyAlpha(const std::vector<float>& coverage);

    // Straight-alpha RGBA8 with a fixed ordered dither, so gradients do not band and the same
    // picture always gives the same bytes.
    std::vector<std::uint8_t> toRgba8() const;
    // The PNG bytes of `toRgba8`.
    std::vector<std::uint8_t> encodePng() const;

private:
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
};

}  // namespace assetgen
