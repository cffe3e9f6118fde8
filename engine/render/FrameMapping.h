#pragma once

#include "engine/render/Rasterizer.h"
#include "engine/render/Renderer.h"

namespace engine::raster {

// How design points land on the pixels of a frame, worked out the same way for every back end so
// that they all cover the same pixels: the viewport rounded to whole pixels, vertices in pixels
// and texels, and clip rectangles as the pixels whose centres they hold.
struct FrameMapping {
    AffineTransform worldToPixel;
    PixelRect viewportPixels;

    // A frame of `width` × `height` pixels showing the design area in `viewport` (frame pixels,
    // origin at the top left) at `scaleX` × `scaleY` pixels per point.
    static FrameMapping of(const Rect& viewport, float scaleX, float scaleY, int width, int height);

    // Position in pixels, texture coordinates in texels, premultiplied colour.
    Vertex toPixels(const engine::Vertex& vertex, float texelsWide, float texelsHigh) const;
    // The clip a world rectangle pushed inside `current` leaves; never outside `current`.
    PixelRect nestedClip(const PixelRect& current, const Rect& worldRect) const;
};

}  // namespace engine::raster
