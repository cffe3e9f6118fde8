/*
 * Turns design coordinates into frame pixels for the renderers. FrameMapping::of fixes the
 * transform and the rounded viewport once per frame; toPixels and nestedClip then send vertices
 * and clip rectangles through that same transform, so both land on one grid.
 */
#include "engine/render/FrameMapping.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PixelFormat.h"

namespace engine::raster {

namespace {

int roundToPixel(float value, int limit) {
    return static_cast<int>(std::clamp(std::round(value), 0.0f, static_cast<float>(limit)));
}

// Pixels whose centres fall inside a rectangle given in framebuffer pixels.
PixelRect coveredPixels(const Rect& r) {
    auto edge = [](float v) {
        // A pixel counts when its centre is inside: an edge at 10.5 gives 10, one at 10.6 gives
        // 11. The clamp keeps huge values within int.
        return static_cast<int>(std::clamp(std::ceil(v - 0.5f), -1.0e8f, 1.0e8f));
    };
    return {edge(r.getMinX()), edge(r.getMinY()), edge(r.getMaxX()), edge(r.getMaxY())};
}

}  // namespace

FrameMapping FrameMapping::of(const Rect& viewport, float scaleX, float scaleY, int width,
                              int height) {
    FrameMapping m;
    // Design y runs up and pixel y down: with a viewport bottom of 600 and scale 2, y = 100 lands
    // on row 400.
    m.worldToPixel = {scaleX, 0, 0, -scaleY, viewport.getMinX(), viewport.getMaxY()};
    m.viewportPixels = {
        roundToPixel(viewport.getMinX(), width), roundToPixel(viewport.getMinY(), height),
        roundToPixel(viewport.getMaxX(), width), roundToPixel(viewport.getMaxY(), height)};
    return m;
}

Vertex FrameMapping::toPixels(const engine::Vertex& vertex, float texelsWide,
                              float texelsHigh) const {
    Vec2 p = worldToPixel.apply(vertex.position);
    const Color4B& c = vertex.color;
    return {p.x, p.y, vertex.texCoord.x * texelsWide, vertex.texCoord.y * texelsHigh,
            pixel::premultiply(pixel::pack(c.r, c.g, c.b, c.a))};
}

PixelRect FrameMapping::nestedClip(const PixelRect& current, const Rect& worldRect) const {
    PixelRect next = current.intersect(coveredPixels(worldToPixel.applyToRect(worldRect)));
    if (next.isEmpty()) {
        // A zero-size rectangle at current's corner keeps deeper pushes inside current too.
        next = {current.x0, current.y0, current.x0, current.y0};
    }
    return next;
}

}  // namespace engine::raster
