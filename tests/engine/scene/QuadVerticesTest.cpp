/*
 * Checks the six vertices built for a textured rectangle: their order, transformed positions,
 * texture corners and colour.
 */
#include <gtest/gtest.h>

#include "engine/scene/QuadVertices.h"

namespace {

using engine::Vec2;

TEST(QuadVerticesTest, TwoTrianglesCoverTheRectangleWithTheirTextureCorners) {
    engine::AffineTransform moveAndDouble;
    moveAndDouble.a = 2;
    moveAndDouble.d = 2;
    moveAndDouble.tx = 10;
    moveAndDouble.ty = 20;
    engine::QuadTexCoords turned;  // a frame stored turned by a quarter in its sheet
    turned.bottomLeft = {0.5f, 0};
    turned.bottomRight = {0.5f, 0.25f};
    turned.topLeft = {0, 0};
    turned.topRight = {0, 0.25f};
    // The rectangle spans x 1 to 4 and y 2 to 6. Doubled and moved, that is 2 * 1 + 10 = 12 to 18
    // across and 2 * 2 + 20 = 24 to 32 up.
    auto vertices = engine::makeQuadVertices(engine::Rect(1, 2, 3, 4), moveAndDouble,
                                             engine::Color4B{1, 2, 3, 4}, turned);

    struct Corner {
        Vec2 position;
        Vec2 texCoord;
    };
    const Corner bottomLeft{{12, 24}, {0.5f, 0}};
    const Corner bottomRight{{18, 24}, {0.5f, 0.25f}};
    const Corner topLeft{{12, 32}, {0, 0}};
    const Corner topRight{{18, 32}, {0, 0.25f}};
    // The two triangles share the diagonal from top left to bottom right, so those two corners
    // appear twice.
    const Corner expected[6] = {bottomLeft, bottomRight, topLeft, topLeft, bottomRight, topRight};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vertices[i].position, expected[i].position);
        EXPECT_EQ(vertices[i].texCoord, expected[i].texCoord);
        EXPECT_EQ(vertices[i].color, (engine::Color4B{1, 2, 3, 4}));
    }
}

TEST(QuadVerticesTest, DefaultTextureCornersPutTheTopRowAtVZero) {
    // Positions have y going up while v grows downwards through the picture, so the bottom corner
    // takes v = 1.
    auto vertices =
        engine::makeQuadVertices(engine::Rect(0, 0, 1, 1), engine::AffineTransform::identity(), {});
    EXPECT_EQ(vertices[0].texCoord, Vec2(0, 1));  // bottom left samples the last row
    EXPECT_EQ(vertices[5].texCoord, Vec2(1, 0));  // top right samples the first
}

}  // namespace
