/*
 * Checks a bar that reveals part of a picture according to a percentage. The covered rectangle is
 * first tested as plain geometry, then by reading rendered pixels, and last while actions change
 * the percentage over time. The bar's red and blue halves show which part of the picture is drawn,
 * not just how much.
 */
#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/ProgressFromTo.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/ProgressTo.h"

namespace engine {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

class ProgressTimerTest : public widgettest::WidgetTest {
protected:
    // The 10 × 2 point bar (red left half, blue right) as a progress timer at (100, 100).
    ProgressTimer* addBar(Scene* scene) {
        ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
        EXPECT_NE(bar, nullptr);
        // With the anchor at the corner the bar covers x 100 to 110 and y 100 to 102, so points in
        // the picture are offsets from 100.
        bar->setAnchorPoint(Vec2());
        bar->setPosition(100, 100);
        scene->addChild(bar);
        return bar;
    }
};

TEST_F(ProgressTimerTest, CoveredPartGrowsFromTheMidpointAlongTheChangingAxes) {
    // The rate picks the axes that shrink; an axis with rate 0 stays full. The midpoint shares out
    // the uncovered rest: at 25 % from the right the width is 2.5 and the origin 1 × (10 − 2.5) =
    // 7.5.
    struct Case {
        Vec2 midpoint;
        Vec2 rate;
        float percentage;
        Rect covered;
    } cases[] = {
        {{0, 0.5f}, {1, 0}, 50, {0, 0, 5, 2}},        // fills from the left
        {{1, 0.5f}, {1, 0}, 25, {7.5f, 0, 2.5f, 2}},  // from the right
        {{0.5f, 0.5f}, {1, 0}, 50, {2.5f, 0, 5, 2}},  // from the middle out
        {{0.5f, 0}, {0, 1}, 50, {0, 0, 10, 1}},       // from the bottom
        {{0, 0}, {1, 1}, 50, {0, 0, 5, 1}},           // both ways from a corner
        {{0, 0.5f}, {1, 0}, 0, {0, 0, 0, 2}},
        {{0, 0.5f}, {1, 0}, 150, {0, 0, 10, 2}},  // kept at 100
        {{0, 0.5f}, {1, 0}, -20, {0, 0, 0, 2}},   // kept at 0
    };
    Scene* scene = driver.runScene();
    ProgressTimer* bar = addBar(scene);
    // One bar serves all cases, so a setting left over from the case before would show up as a
    // failure.
    for (const Case& c : cases) {
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        const Rect covered = bar->getCoveredRect();
        EXPECT_FLOAT_EQ(covered.getMinX(), c.covered.getMinX()) << c.percentage;
        EXPECT_FLOAT_EQ(covered.getMinY(), c.covered.getMinY()) << c.percentage;
        EXPECT_FLOAT_EQ(covered.size.width, c.covered.size.width) << c.percentage;
        EXPECT_FLOAT_EQ(covered.size.height, c.covered.size.height) << c.percentage;
    }
    // The last case asked for −20, so the stored percentage itself is limited, not just the
    // rectangle.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
}

TEST_F(ProgressTimerTest, DrawsOnlyTheCoveredPartOfThePicture) {
    Scene* scene = driver.runScene();
    ProgressTimer* bar = addBar(scene);
    EXPECT_EQ(bar->getContentSize(), Size(10, 2));
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    render();
    EXPECT_EQ(pixelAt(100.3f, 101), kRed);
    EXPECT_EQ(pixelAt(104.7f, 101), kRed);
    // The picture is blue here, so black, the background, proves that it is cut off and not
    // squeezed.
    EXPECT_EQ(pixelAt(105.3f, 101), kBlack);

    // Filling from the right shows the blue end first, from its own picture.
    bar->setMidpoint(Vec2(1, 0.5f));
    // 30 % of 10 points is 3, so the covered part runs from 107 to 110.
    bar->setPercentage(30);
    render();
    EXPECT_EQ(pixelAt(106.7f, 101), kBlack);
    EXPECT_EQ(pixelAt(107.3f, 101), kBlue);
    EXPECT_EQ(pixelAt(109.7f, 101), kBlue);

    bar->setPercentage(0);
    render();
    EXPECT_EQ(pixelAt(109.7f, 101), kBlack);
}

TEST_F(ProgressTimerTest, ProgressActionsMoveThePercentageOverTheirDuration) {
    Scene* scene = driver.runScene();
    ProgressTimer* bar = addBar(scene);
    bar->setPercentage(20);
    bar->runAction(ProgressTo::create(1, 80));
    driver.stepFrames(30);
    // Halfway from 20 to 80. A frame moves the bar by one percent, so the tolerance is half a
    // frame.
    EXPECT_NEAR(bar->getPercentage(), 50, 0.5f);
    driver.stepFrames(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);

    bar->runAction(ProgressFromTo::create(0.5f, 100, 0));
    driver.stepFrames(1);
    // One frame of 30 takes off about 3.3, leaving 96.7. Starting from the bar's current 80 would
    // fail, so the action must set its own start value.
    EXPECT_GT(bar->getPercentage(), 90);
    driver.stepFrames(29);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
}

TEST_F(ProgressTimerTest, NeedsASprite) {
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

}  // namespace
}  // namespace engine
