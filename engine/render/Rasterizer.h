#pragma once

#include <cstdint>

#include "engine/render/Renderer.h"

// The pixel loops of the software renderer: triangles and axis-aligned rectangles in framebuffer
// pixels (x right, y down, pixel centres at +0.5). Coverage follows one rule everywhere: a pixel
// is drawn when its centre lies in [left, right) × [top, bottom), so two shapes that share an edge
// never draw a pixel twice and never leave a gap. Internal to SoftwareRenderer.
namespace engine::raster {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive

    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect intersect(const PixelRect& o) const;
    PixelRect unite(const PixelRect& o) const;
};

// Where pixels go. With `mask` set, draws record coverage (alpha + 1, the largest wins) into it
// and grow `maskBounds` instead of touching colour; with `stencil` set, only pixels whose
// stencil byte is non-zero are touched.
struct Target {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    PixelRect clip;
    const std::uint8_t* stencil = nullptr;
    std::uint16_t* mask = nullptr;
    PixelRect* maskBounds = nullptr;
};

// A texture as the loops see it, with the texel rectangle that sampling is clamped to (the part
// of a sheet the shape shows, so neighbouring frames never bleed in).
struct Source {
    const std::uint32_t* texels = nullptr;
    int width = 0;
    int height = 0;
    bool smooth = true;
    PixelRect clamp;
};

// Position in pixels, texture coordinate in texels, premultiplied colour.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    std::uint32_t color = 0;
};

// `source` may be null for a solid (vertex-coloured) shape.
void drawTriangle(const Target& target, const Source* source, const Vertex (&v)[3],
                  BlendMode blend);
// A convex quad, corners in order around it, whose texture coordinates follow one affine map
// and whose corners have one colour (a turned sprite): what its two triangles would draw, in one
// span per row.
void drawQuad(const Target& target, const Source* source, const Vertex (&v)[4], BlendMode blend);
// An upright rectangle from `topLeft` to `bottomRight` whose texture coordinates run along the
// axes; one colour.
void drawRect(const Target& target, const Source* source, const Vertex& topLeft,
              const Vertex& bottomRight, BlendMode blend);

}  // namespace engine::raster
