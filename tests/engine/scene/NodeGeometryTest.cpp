/*
 * Checks how a node's position, anchor, scale and rotation combine into its transforms, and how
 * sizes and opacity behave on nodes, layers and scenes. The tests build small trees by hand and
 * compare converted points with numbers worked out on paper. Conversions run both ways, local to
 * parent or world and back, so a transform and its inverse are checked together. The fixture
 * supplies a headless engine whose window is 320 by 480.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngineTest.h"

namespace {

using engine::Node;
using engine::Vec2;

// Compares each axis within a thousandth, because scaling and turning in floats leave rounding
// that an exact comparison would reject.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

using NodeGeometryTest = testsupport::HeadlessEngineTest;

// Ignoring the anchor affects placement only: scaling still pivots on it. The pivot is at x = 160,
// so the left edge lands at 160 - 0.75 * 160 = 40 and the right at 280. The pivot's y is 0, so the
// top is 320 * 0.75 = 240.
TEST_F(NodeGeometryTest, ScaledLayerIgnoringItsAnchorShowsItsLeftEdgeAtForty) {
    // The classic board: 320 wide, anchored at its bottom centre, positioned by its corner.
    engine::Layer* board = engine::Layer::create();
    board->setContentSize(engine::Size(320, 320));
    board->setAnchorPoint(Vec2(0.5f, 0));
    board->setPosition(0, 0);
    board->setScale(0.75f);
    expectNear(board->convertToWorldSpace(Vec2(0, 0)), Vec2(40, 0));
    expectNear(board->convertToWorldSpace(Vec2(320, 320)), Vec2(280, 240));
    // The inverse divides by the scale: 24 points in from the visible corner are 24 / 0.75 = 32 in
    // the layer's own units.
    expectNear(board->convertToNodeSpace(Vec2(40 + 24, 24)), Vec2(32, 32));
    engine::Rect box = board->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 40, 1e-3f);
    EXPECT_NEAR(box.size.width, 240, 1e-3f);
}

TEST_F(NodeGeometryTest, TransformsFollowPositionAnchorScaleAndClockwiseRotation) {
    // Each expected point is position + turn(scale * (local - anchor point)). Scaled case: (100,
    // 50) is (50, 25) from the centre, becomes (100, 75) and lands on (300, 175). Half turn: (60,
    // 25) is 10 right of the centre, becomes 20 left of it and lands on (180, 100).
    struct Case {
        const char* what;
        Vec2 anchor;
        bool ignoreAnchor;
        float scaleX, scaleY, rotation;
        Vec2 local, expectedInParent;
    };
    // Content 100 × 50 at position (200, 100) in every case.
    const Case cases[] = {
        {"plain node: corner at position", {0, 0}, false, 1, 1, 0, {0, 0}, {200, 100}},
        {"centre anchor: centre at position", {0.5f, 0.5f}, false, 1, 1, 0, {50, 25}, {200, 100}},
        {"centre anchor ignored: corner at position",
         {0.5f, 0.5f},
         true,
         1,
         1,
         0,
         {0, 0},
         {200, 100}},
        {"scaled about the anchor", {0.5f, 0.5f}, false, 2, 3, 0, {100, 50}, {300, 175}},
        {"quarter turn clockwise: right goes down", {0, 0}, false, 1, 1, 90, {10, 0}, {200, 90}},
        {"quarter turn clockwise: up goes right", {0, 0}, false, 1, 1, 90, {0, 10}, {210, 100}},
        {"scale then turn about the centre", {0.5f, 0.5f}, false, 2, 2, 180, {60, 25}, {180, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = Node::create();
        node->setContentSize(engine::Size(100, 50));
        node->setAnchorPoint(c.anchor);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        node->setPosition(200, 100);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        expectNear(node->getNodeToParentTransform().apply(c.local), c.expectedInParent);
        // Feeding the expected point back must return the local one, which ties the inverse to the
        // same hand-worked numbers.
        expectNear(node->getParentToNodeTransform().apply(c.expectedInParent), c.local);
    }
}

TEST_F(NodeGeometryTest, WorldConversionsComposeThroughAncestors) {
    Node* outer = Node::create();
    outer->setPosition(100, 50);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setContentSize(engine::Size(10, 10));
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    inner->setPosition(20, 10);
    inner->setRotation(90);
    outer->addChild(inner);

    // Inner's centre is at (20, 10) in outer, so at (140, 70) in the world.
    expectNear(inner->convertToWorldSpace(Vec2(5, 5)), Vec2(140, 70));
    // The AR variants measure from the anchor point, so their origin is the (5, 5) used above.
    expectNear(inner->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(140, 70));
    expectNear(inner->convertToNodeSpaceAR(Vec2(140, 70)), Vec2(0, 0));
    const Vec2 point(3, 7);
    // A round trip needs no hand-worked world point for an off-centre position under the quarter
    // turn.
    expectNear(inner->convertToNodeSpace(inner->convertToWorldSpace(point)), point);

    // Moving an ancestor moves the world position of the descendant.
    outer->setPosition(0, 0);
    // Only the outer scale is left in play: (20, 10) * 2 = (40, 20).
    expectNear(inner->convertToWorldSpace(Vec2(5, 5)), Vec2(40, 20));
}

TEST_F(NodeGeometryTest, LayersAndScenesTakeTheWindowSizeAndIgnoreTheirCentreAnchor) {
    struct Case {
        const char* what;
        Node* (*make)();
    };
    // The lambdas spell out the Node* return type because a lambda returning Layer* would not
    // convert to this function pointer type.
    const Case cases[] = {
        {"layer", []() -> Node* { return engine::Layer::create(); }},
        {"colour layer", []() -> Node* { return engine::LayerColor::create(); }},
        {"scene", []() -> Node* { return engine::Scene::create(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* full = c.make();
        EXPECT_EQ(full->getContentSize(), engine::Size(320, 480));
        EXPECT_EQ(full->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_TRUE(full->isIgnoreAnchorPointForPosition());
        expectNear(full->convertToWorldSpace(Vec2()), Vec2());
    }

    Node* node = Node::create();
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(node->isIgnoreAnchorPointForPosition());
}

// Displayed opacity multiplies down the tree: 128 * 128 / 255 is about 64, and the grandchild,
// left at its own full opacity, shows the same 64.
TEST_F(NodeGeometryTest, OpacityCascadesAndColourDoesNot) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->setColor(engine::Color3B{255, 0, 0});

    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getColor(), engine::Color3B::white());

    // Switching the cascade off at the parent cuts only that link. The child falls back to its own
    // 128 and still passes it on to the grandchild.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
}

}  // namespace
