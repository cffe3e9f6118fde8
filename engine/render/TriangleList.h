#pragma once

#include <cstddef>

#include "engine/render/Rasterizer.h"

namespace engine::raster {

// Draws `count` vertices (a multiple of 3) as triangles, finding the shapes that can be drawn
// faster than triangle by triangle: six vertices that make an upright rectangle go as one
// rectangle, six that make a convex quad with one texture mapping as one quad. Sampling of each
// shape is clamped to the texels its coordinates reach (`source`'s own clamp is not used).
// Internal to SoftwareRenderer.
void drawTriangleList(const Target& target, const Source* source, const Vertex* vertices,
                      std::size_t count, BlendMode blend);

// The texels that `count` corners' texture coordinates (in texels) reach, so filtering stays
// inside the frame of a sheet a shape shows: at least one texel, inside the texture. The GPU
// renderer clamps its sampling to the same rectangles.
PixelRect texelsReached(const Vertex* v, int count, int texelsWide, int texelsHigh);

}  // namespace engine::raster
