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

}  // namespace engine::raster
