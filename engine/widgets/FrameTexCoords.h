#pragma once

#include "engine/math/Geometry.h"
#include "engine/render/Texture2D.h"

namespace engine {

// The texture coordinates of a point of an upright picture stored at `rectInPixels` of
// `texture`, the point given in pixels from the picture's top left. A rotated picture is stored
// turned a quarter clockwise: its left column runs along the stored rectangle's top row, from
// the right end to the left. For widgets that draw parts of a frame.
inline Vec2 frameTexCoord(const Texture2D& texture, const Rect& rectInPixels, bool rotated, float x,
                          float y) {
    const Vec2 texel = rotated ? Vec2(rectInPixels.getMinX() + rectInPixels.size.height - y,
                                      rectInPixels.getMinY() + x)
                               : Vec2(rectInPixels.getMinX() + x, rectInPixels.getMinY() + y);
    return Vec2(texel.x / texture.getPixelsWide(), texel.y / texture.getPixelsHigh());
}

}  // namespace engine
