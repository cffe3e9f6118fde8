#pragma once

#include <array>

#include "engine/math/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

// Texture coordinates of a quad's corners (0 … 1, v downwards from the top row). A rotated
// sheet frame simply passes its corners turned by a quarter.
struct QuadTexCoords {
    Vec2 bottomLeft{0, 1};
    Vec2 bottomRight{1, 1};
    Vec2 topLeft{0, 0};
    Vec2 topRight{1, 0};
};

// The two triangles (six vertices) that cover `rect`, a rectangle in node space, mapped to world
// space by `transform`, all in one colour. Pure; callable from any thread.
std::array<Vertex, 6> makeQuadVertices(const Rect& rect, const AffineTransform& transform,
                                       const Color4B& color,
                                       const QuadTexCoords& texCoords = QuadTexCoords());

}  // namespace engine
