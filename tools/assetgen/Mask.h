#pragma once

#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Draw.h"

namespace assetgen {

// A coverage map (0 … 1 a pixel, rows from the top), mostly of rendered text, with the few
// operations lettering needs. A plain value.
class Mask {
public:
    Mask() = default;
    Mask(int width, int height);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    float get(int x, int y) const;
    float& at(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }

    // A copy with `margin` empty pixels around it.
    Mask padded(int margin) const;
    // Grown by `radius` pixels (round pen), anti-aliased: what an outline is filled from.
    Mask dilated(float radius) const;
    // Blurred by three box passes of `radius`, close to a Gaussian.
    Mask blurred(int radius) const;
    // Coverage of this mask where `other`, placed at (left, top), has none.
    Mask minus(const Mask& other, int left, int top) const;

    // Paints the mask onto `canvas` with its top-left corner at (left, top); the paint sees
    // canvas coordinates and, as distance, the negated coverage.
    void draw(Canvas& canvas, int left, int top, const Paint& paint) const;

private:
    int width = 0;
    int height = 0;
    std::vector<float> values;
};

}  // namespace assetgen
