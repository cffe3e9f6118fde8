/*
 * Maps each corner of the rectangle through the transform once, pairs it with its texture
 * coordinate and the shared colour, and lists the four corners as two triangles.
 */
#include "engine/scene/QuadVertices.h"

namespace engine {

std::array<Vertex, 6> makeQuadVertices(const Rect& rect, const AffineTransform& transform,
                                       const Color4B& color, const QuadTexCoords& texCoords) {
    const Vertex bottomLeft{transform.apply({rect.getMinX(), rect.getMinY()}), texCoords.bottomLeft,
                            color};
    const Vertex bottomRight{transform.apply({rect.getMaxX(), rect.getMinY()}),
                             texCoords.bottomRight, color};
    const Vertex topLeft{transform.apply({rect.getMinX(), rect.getMaxY()}), texCoords.topLeft,
                         color};
    const Vertex topRight{transform.apply({rect.getMaxX(), rect.getMaxY()}), texCoords.topRight,
                          color};
    // Both triangles share the edge from topLeft to bottomRight and wind the same way round.
    return {bottomLeft, bottomRight, topLeft, topLeft, bottomRight, topRight};
}

}  // namespace engine
