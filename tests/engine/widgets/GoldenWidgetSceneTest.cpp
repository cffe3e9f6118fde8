/*
 * Lays out a panel, four labels, a half-filled bar and a veil with a hole, draws them once and
 * compares the result with a stored picture. Nodes are added from back to front: the backdrop
 * first, the veil last. Any change to a position, colour, text or the order changes the picture
 * and calls for a new one.
 */
#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "engine/labels/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/DrawNode.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Scale9Sprite.h"
#include "support/GoldenImage.h"

namespace engine {
namespace {

using GoldenWidgetSceneTest = widgettest::WidgetTest;

// One of each drawing widget in a small scene, compared with the checked-in picture
// tests/fixtures/render/widgets_scene.png (see docs/rendering-and-desktop.md to regenerate it).
TEST_F(GoldenWidgetSceneTest, NineSliceLabelsProgressBarAndInvertedClip) {
    Scene* scene = driver.runScene();
    scene->addChild(LayerColor::create(Color4B{30, 50, 80, 255}));

    Scale9Sprite* panel = Scale9Sprite::create("panel.png", Rect(8, 8, 8, 8));
    panel->setPreferredSize(Size(200, 90));
    panel->setPosition(160, 380);
    scene->addChild(panel);

    Label* title = Label::createWithSystemFont("Jelly Run 42", "Helvetica", 18);
    title->setColor(Color3B{255, 230, 120});
    title->setPosition(160, 300);
    scene->addChild(title);

    Label* wrapped =
        Label::createWithSystemFont("Match three jellies to clear the board", "Arial", 12,
                                    Size(120, 50), TextHAlignment::Center, TextVAlignment::Center);
    wrapped->setPosition(90, 240);
    scene->addChild(wrapped);

    Label* bitmap = Label::createWithBMFont("test.fnt", "AB V\nVA");
    bitmap->setColor(Color3B{120, 255, 160});
    bitmap->setPosition(240, 240);
    scene->addChild(bitmap);

    // Cells of 4 × 6 points at scale 3 make each digit 12 × 18.
    Label* digits = Label::createWithCharMap("2041", "digits.png", 4, 6, '0');
    digits->setScale(3);
    digits->setPosition(160, 190);
    scene->addChild(digits);

    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    // Growing from the left edge and along x only, the bar shows its left half at 50 percent.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    bar->setScale(12, 6);
    bar->setPosition(160, 140);
    scene->addChild(bar);

    // A dimmed veil with a round hole, as a guide lights one spot.
    DrawNode* hole = DrawNode::create();
    hole->drawSolidCircle(Vec2(160, 380), 40, 48, Color4F{1, 1, 1, 1});
    ClippingNode* veil = ClippingNode::create(hole);
    veil->setInverted(true);
    veil->addChild(LayerColor::create(Color4B{0, 0, 0, 160}, 320, 160));
    veil->setPosition(0, 320);
    // The stencil is placed relative to its clipping node. The veil's shift of 320 is taken back
    // here, so the circle's centre lands at (160, 320 − 320 + 380), the middle of the panel.
    // Moving the veil alone would move the hole as well.
    hole->setPosition(0, -320);
    scene->addChild(veil);

    EXPECT_TRUE(testsupport::matchesGolden(testsupport::drawRunningScene(), "widgets_scene"));
}

}  // namespace
}  // namespace engine
