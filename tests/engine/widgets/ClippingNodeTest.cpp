#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/DrawNode.h"

namespace engine {
namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};

using ClippingNodeTest = widgettest::WidgetTest;

// A full-window red layer seen through a stencil of the rectangle (50, 50) … (100, 100).
ClippingNode* addClippedLayer(Scene* scene, bool inverted) {
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(50, 50), Vec2(100, 100), Color4F{1, 1, 1, 1});
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(inverted);
    clip->addChild(LayerColor::create(kRed));
    scene->addChild(clip);
    return clip;
}

TEST_F(ClippingNodeTest, ChildrenShowInsideTheMaskOrOutsideWhenInverted) {
    struct Case {
        bool inverted;
        Color4B inside;
        Color4B outside;
    } cases[] = {{false, kRed, kBlack}, {true, kBlack, kRed}};
    for (const Case& c : cases) {
        addClippedLayer(driver.runScene(), c.inverted);
        render();
        EXPECT_EQ(pixelAt(75, 75), c.inside) << c.inverted;
        EXPECT_EQ(pixelAt(50.3f, 99.7f), c.inside) << c.inverted;
        EXPECT_EQ(pixelAt(49.7f, 75), c.outside) << c.inverted;
        EXPECT_EQ(pixelAt(200, 300), c.outside) << c.inverted;
        driver.finish();
        driver.start();
    }
}

TEST_F(ClippingNodeTest, AlphaThresholdDropsTheStencilsFaintPixels) {
    Scene* scene = driver.runScene();
    // dot.png: an opaque disc on a transparent square, 4 × 4 points, scaled up to 40 × 40.
    Sprite* dot = Sprite::create("dot.png");
    ASSERT_NE(dot, nullptr);
    dot->setScale(10);
    dot->setPosition(160, 240);
    ClippingNode* clip = ClippingNode::create(dot);
    clip->addChild(LayerColor::create(kRed));
    scene->addChild(clip);

    render();
    // Threshold 1: every pixel the stencil draws counts, even the transparent corners.
    EXPECT_EQ(pixelAt(141.5f, 221.5f), kRed);
    clip->setAlphaThreshold(0.5f);
    render();
    EXPECT_EQ(pixelAt(141.5f, 221.5f), kBlack);
    EXPECT_EQ(pixelAt(160, 240), kRed);
}

TEST_F(ClippingNodeTest, StencilLivesWithTheClippingNode) {
    Scene* scene = driver.runScene();
    ClippingNode* clip = addClippedLayer(scene, false);
    RefPtr<Node> stencil(clip->getStencil());
    // The stencil is not a child, but it is on stage with its clipping node: its actions run.
    EXPECT_TRUE(stencil->isRunning());
    stencil->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    driver.stepSeconds(0.5);
    EXPECT_EQ(stencil->getPosition(), Vec2(100, 0));
    render();
    EXPECT_EQ(pixelAt(75, 75), kBlack);
    EXPECT_EQ(pixelAt(175, 75), kRed);

    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
    // Without a stencil a plain clipping node shows nothing and an inverted one everything.
    ClippingNode* empty = ClippingNode::create();
    empty->addChild(LayerColor::create(kRed));
    scene->addChild(empty);
    render();
    EXPECT_EQ(pixelAt(75, 75), kBlack);
    empty->setInverted(true);
    render();
    EXPECT_EQ(pixelAt(75, 75), kRed);
}

}  // namespace
}  // namespace engine
