/*
 * Checks how a design resolution is fitted into a frame of pixels and how points are converted
 * between the two. The frame size, design size and policy together give one scale, the visible
 * size in design points and the viewport in pixels. The conversions go through that viewport and
 * turn the vertical axis over. The last tests cover a director without a design resolution, and
 * settings that are refused without touching the current ones.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "support/HeadlessEngineTest.h"

namespace {

using engine::Director;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

using ViewFitTest = testsupport::HeadlessEngineTest;

TEST_F(ViewFitTest, FitsTheDesignResolutionIntoTheFrame) {
    struct Case {
        const char* what;
        Size frame;
        Size design;
        ResolutionPolicy policy;
        Size visible;
        float scale;
        engine::Rect viewport;
    };
    // Fixed width takes the scale from the width: 1080 / 320 = 3.375, and the visible height
    // follows as 1920 / 3.375 = 568.889. Show-all takes the smaller of the two ratios. On the tall
    // phone that is 3.375, so the picture is 639.33 * 3.375 = 2157.74 high and each bar is (2340 -
    // 2157.74) / 2 = 91.13. On the wide frame it is 1440 / 480 = 3, so the picture is 960 wide
    // with bars of 60.
    const Case cases[] = {
        {"fixed width on a 16:9 phone",
         {1080, 1920},
         {320, 480},
         ResolutionPolicy::FixedWidth,
         {320, 568.889f},
         3.375f,
         {0, 0, 1080, 1920}},
        {"fixed width on the reference frame",
         {640, 960},
         {320, 480},
         ResolutionPolicy::FixedWidth,
         {320, 480},
         2,
         {0, 0, 640, 960}},
        {"show-all on a tall notched phone: bars top and bottom",
         {1080, 2340},
         {320, 639.33f},
         ResolutionPolicy::ShowAll,
         {320, 639.33f},
         3.375f,
         {0, 91.13f, 1080, 2157.74f}},
        {"show-all on a wide frame: bars at the sides",
         {1080, 1440},
         {320, 480},
         ResolutionPolicy::ShowAll,
         {320, 480},
         3,
         {60, 0, 960, 1440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Director& director = Director::getInstance();
        // The director is shared by the cases, so each sets both the frame and the design before
        // reading.
        director.setFrameSize(c.frame);
        director.setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        // The expected sizes are rounded by hand, hence a wider tolerance than for the scale.
        EXPECT_NEAR(director.getVisibleSize().width, c.visible.width, 0.1f);
        EXPECT_NEAR(director.getVisibleSize().height, c.visible.height, 0.1f);
        EXPECT_EQ(director.getWinSize(), director.getVisibleSize());
        EXPECT_EQ(director.getVisibleOrigin(), Vec2());
        EXPECT_NEAR(director.getDesignScale(), c.scale, 1e-4f);
        EXPECT_NEAR(director.getViewport().getMinX(), c.viewport.getMinX(), 0.1f);
        EXPECT_NEAR(director.getViewport().getMinY(), c.viewport.getMinY(), 0.1f);
        EXPECT_NEAR(director.getViewport().size.width, c.viewport.size.width, 0.1f);
        EXPECT_NEAR(director.getViewport().size.height, c.viewport.size.height, 0.1f);
    }
}

TEST_F(ViewFitTest, FramePixelsMapToDesignPointsThroughTheViewport) {
    Director& director = Director::getInstance();
    director.setFrameSize(Size(1080, 1440));
    // The scale is 3 and the viewport covers x from 60 to 1020 over the full height.
    director.setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
    // Window pixels count from the top left; design points from the bottom left.
    const Vec2 lowerLeft = director.convertFramePixelsToDesign(Vec2(60, 1440));
    const Vec2 upperRight = director.convertFramePixelsToDesign(Vec2(1020, 0));
    // A point in a bar is not clamped: (30 - 60) / 3 gives x = -10, outside the design area, and
    // (1440 - 720) / 3 gives y = 240.
    const Vec2 inBar = director.convertFramePixelsToDesign(Vec2(30, 720));
    EXPECT_NEAR(lowerLeft.x, 0, 1e-3f);
    EXPECT_NEAR(lowerLeft.y, 0, 1e-3f);
    EXPECT_NEAR(upperRight.x, 320, 1e-3f);
    EXPECT_NEAR(upperRight.y, 480, 1e-3f);
    EXPECT_NEAR(inBar.x, -10, 1e-3f);
    EXPECT_NEAR(inBar.y, 240, 1e-3f);
    // The way back for the centre: 160 * 3 + 60 = 540 and 1440 - 240 * 3 = 720.
    const Vec2 back = director.getDesignToFrameTransform().apply(Vec2(160, 240));
    EXPECT_NEAR(back.x, 540, 1e-3f);
    EXPECT_NEAR(back.y, 720, 1e-3f);
}

TEST_F(ViewFitTest, WithoutADesignResolutionTheVisibleSizeIsTheFrameInPixels) {
    Director& director = Director::getInstance();
    // Drops the design resolution the fixture had set; the frame size is given afterwards so that
    // it survives the reset.
    director.reset();
    director.setFrameSize(Size(1080, 2340));
    EXPECT_EQ(director.getVisibleSize(), Size(1080, 2340));
    EXPECT_FLOAT_EQ(director.getDesignScale(), 1);
}

TEST_F(ViewFitTest, RejectsNonsenseSettingsAndKeepsTheOldOnes) {
    Director& director = Director::getInstance();
    // One zero side is enough to refuse the whole call, policy included: the policy stays
    // FixedWidth although ShowAll was passed.
    director.setDesignResolutionSize(0, 480, ResolutionPolicy::ShowAll);
    director.setContentScaleFactor(-1);
    director.setAnimationInterval(0);
    EXPECT_EQ(director.getDesignResolutionSize(), Size(320, 480));
    EXPECT_EQ(director.getResolutionPolicy(), ResolutionPolicy::FixedWidth);
    EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 2);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director.getWinSizeInPixels(), Size(640, 960));
}

}  // namespace
