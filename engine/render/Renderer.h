#pragma once

#include <cstddef>

#include "engine/math/Geometry.h"

namespace engine {

class Texture2D;

enum class BlendMode { Normal, Additive };

// One corner of a drawn triangle: where it lands in world space (design points), where it samples
// its texture (0 … 1 across the texture, v downwards from the top row) and its colour with
// straight (not premultiplied) alpha, which multiplies the texel.
struct Vertex {
    Vec2 position;
    Vec2 texCoord;
    Color4B color;
};

// Where a frame lands: the frame's size in pixels and the viewport in it (frame pixels, origin at
// the top left) that shows the design area at `scale` pixels per design point. The director hands
// its own view to every frame it draws.
struct FrameView {
    Size frameSize;
    Rect viewport;
    float scale = 1;
};

// What nodes draw through. The software renderer (headless pictures and the desktop window) and
// any later back end implement it; nodes never see pixels or a window. Calls happen only inside
// `Node::visit`, on the main thread.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Called by the director around every frame it draws: a back end clears its target in
    // `beginFrame` and presents it in `endFrame`.
    virtual void beginFrame(const FrameView& view) { (void)view; }
    virtual void endFrame() {}

    // Draws `count` vertices as triangles (count is a multiple of 3). A null texture draws the
    // vertex colours alone.
    virtual void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t count,
                               BlendMode blend) = 0;

    // Limits drawing to a world-space rectangle until the matching pop; nested clips intersect.
    virtual void pushClipRect(const Rect& worldRect) = 0;
    virtual void popClipRect() = 0;

    // Stencil clipping: draws between `beginStencilMask` and `endStencilMask` write only the
    // mask (texels with alpha above the threshold); later draws are limited to the mask, or to
    // its outside when inverted, until `popStencil`.
    virtual void beginStencilMask() = 0;
    virtual void endStencilMask(bool inverted, float alphaThreshold) = 0;
    virtual void popStencil() = 0;
};

}  // namespace engine
