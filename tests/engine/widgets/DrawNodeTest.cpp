/*
 * Draws shapes with a DrawNode and checks them by sampling pixels just inside and just outside
 * their edges, or by counting the triangles they leave behind. The pixel tests put the node in a
 * running scene and must call render() before they sample. The degenerate shapes need no scene,
 * since the triangle count alone answers.
 */
#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "engine/widgets/DrawNode.h"

namespace engine {
namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4F kRed{1, 0, 0, 1};
constexpr Color4F kGreen{0, 1, 0, 1};

using DrawNodeTest = widgettest::WidgetTest;

TEST_F(DrawNodeTest, FillsConcavePolygonsInEitherWinding) {
    // An L: the upper right quarter of the 20 × 20 square is cut away.
    std::vector<Vec2> outline = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    for (bool reversed : {false, true}) {
        Scene* scene = driver.runScene();
        DrawNode* shape = DrawNode::create();
        shape->setPosition(100, 100);
        std::vector<Vec2> points = outline;
        if (reversed) {
            std::reverse(points.begin(), points.end());
        }
        // Border width 0, so every red pixel comes from the fill.
        shape->drawPolygon(points, kRed, 0, Color4F());
        scene->addChild(shape);
        render();
        // In the shape's own points these samples are (5, 15) in the upright arm, (15, 5) in the
        // foot, (15, 15) in the notch and (21, 5) just past the right edge.
        EXPECT_EQ(pixelAt(105, 115), (Color4B{255, 0, 0, 255})) << reversed;
        EXPECT_EQ(pixelAt(115, 105), (Color4B{255, 0, 0, 255})) << reversed;
        EXPECT_EQ(pixelAt(115, 115), kBlack) << reversed;
        EXPECT_EQ(pixelAt(121, 105), kBlack) << reversed;
        driver.finish();
        driver.start();
    }
}

TEST_F(DrawNodeTest, BordersDotsAndOpacity) {
    Scene* scene = driver.runScene();
    DrawNode* shape = DrawNode::create();
    const Vec2 square[] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
    shape->drawPolygon(square, 4, kRed, 2, kGreen);
    shape->drawDot(Vec2(100, 100), 5, kGreen);
    scene->addChild(shape);
    render();
    EXPECT_EQ(pixelAt(25, 25), (Color4B{255, 0, 0, 255}));
    // The border is centred on the outline, a point to each side.
    EXPECT_EQ(pixelAt(9.3f, 25), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(10.7f, 25), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(11.3f, 25), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(8.7f, 25), kBlack);
    // Corners are closed.
    EXPECT_EQ(pixelAt(9.3f, 9.3f), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(100, 100), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(100, 104.5f), (Color4B{0, 255, 0, 255}));
    // (4, 4) from the centre is about 5.66 away, beyond the radius of 5, so a dot drawn as a
    // square would fail here.
    EXPECT_EQ(pixelAt(104, 104), kBlack);

    shape->setOpacity(0);
    render();
    EXPECT_EQ(pixelAt(25, 25), kBlack);
    // Opacity returns to full before clear(), so the last black pixel can only come from the
    // emptied shape.
    shape->setOpacity(255);
    shape->clear();
    EXPECT_EQ(shape->getTriangleCount(), 0u);
    render();
    EXPECT_EQ(pixelAt(25, 25), kBlack);
}

TEST_F(DrawNodeTest, DegenerateShapesDrawNothing) {
    DrawNode* shape = DrawNode::create();
    const Vec2 two[] = {{0, 0}, {10, 10}};
    // None of these four leaves a triangle, not even for a border: too few points, no points at
    // all, no radius, no length.
    shape->drawPolygon(two, 2, kRed, 1, kGreen);
    shape->drawPolygon(nullptr, 5, kRed, 1, kGreen);
    shape->drawDot(Vec2(), 0, kRed);
    shape->drawSegment(Vec2(5, 5), Vec2(5, 5), 3, kRed);
    EXPECT_EQ(shape->getTriangleCount(), 0u);
    // Collinear points still end: a fan of flat triangles.
    const Vec2 line[] = {{0, 0}, {5, 0}, {10, 0}, {15, 0}};
    shape->drawPolygon(line, 4, kRed, 0, Color4F());
    // A simple polygon of n points splits into n − 2 triangles, so four points give 2 at most.
    EXPECT_LE(shape->getTriangleCount(), 2u);
}

}  // namespace
}  // namespace engine
