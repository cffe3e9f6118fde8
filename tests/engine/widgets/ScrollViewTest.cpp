/*
 * Drives a scroll view with simulated touches and stepped frames, then reads back its content
 * offset, its animation state and the drawn pixels. The fixture puts the view in a running scene
 * and registers a second touch listener behind it, whose counter tells whether the view took a
 * touch or let it through. Touches change the offset at once, while glides and spring-backs
 * advance as the driver steps frames, so the tests step an exact number of frames before they
 * look.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WidgetTest.h"
#include "engine/director/Director.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/widgets/ScrollView.h"
#include "support/RecordingRenderer.h"

namespace engine {
namespace {

// Frames of the short glide: 0.15 s at 60 frames a second.
constexpr unsigned kGlideFrames = 9;

class ScrollViewTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        scene = driver.runScene();
        // Answering true claims whatever reaches this listener, so touchesBelow goes up by one for
        // a touch the view left alone and stays put for one it took.
        auto* below = EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBelow;
            return true;
        };
        Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(below, 1);
        // A 100 × 100 window at (50, 50) onto a strip three pages wide.
        content = LayerColor::create(Color4B{0, 0, 255, 255}, 300, 100);
        view = ScrollView::create(Size(100, 100), content);
        view->setPosition(50, 50);
        view->setDirection(ScrollView::Direction::Horizontal);
        scene->addChild(view);
    }

    // Presses at the first point, then moves through the rest with one frame after each move. The
    // finger stays down so that a test can look at the view in mid-drag; the caller has to release
    // it. The list needs at least one point, because the first is read unconditionally.
    void drag(std::initializer_list<Vec2> points) {
        auto point = points.begin();
        driver.press(*point);
        for (++point; point != points.end(); ++point) {
            driver.move(*point);
            driver.stepFrames(1);
        }
    }

    Scene* scene = nullptr;
    LayerColor* content = nullptr;
    ScrollView* view = nullptr;
    int touchesBelow = 0;
};

TEST_F(ScrollViewTest, DraggingMovesTheOffsetWithTheFinger) {
    EXPECT_EQ(view->getContentOffset(), Vec2());
    // The lowest offset is the view's width less the content's: 100 - 300 = -200.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-200, 0));
    drag({{120, 100}, {100, 110}, {60, 130}});
    EXPECT_TRUE(view->isDragging());
    // Horizontal only: the finger's vertical travel is ignored.
    EXPECT_EQ(view->getContentOffset(), Vec2(-60, 0));
    driver.release(Vec2(60, 130));
    // A release within the limits must start no movement, so the offset is checked again after a
    // full glide's time.
    driver.stepFrames(kGlideFrames);
    EXPECT_EQ(view->getContentOffset(), Vec2(-60, 0));
    EXPECT_EQ(touchesBelow, 0);

    // Vertical views move the other way; a drag that begins outside the view is not theirs.
    view->setDirection(ScrollView::Direction::Vertical);
    // The view covers y from 50 to 150, so a press at y = 160 misses it and goes to the listener
    // below.
    drag({{100, 160}, {80, 140}});
    driver.release(Vec2(80, 140));
    EXPECT_EQ(view->getContentOffset(), Vec2(-60, 0));
    EXPECT_EQ(touchesBelow, 1);
}

TEST_F(ScrollViewTest, AnimatedOffsetGlidesThereAndAnImmediateOneJumps) {
    int scrolls = 0;
    view->setScrollHandler([&scrolls](ScrollView*) { ++scrolls; });
    view->setContentOffset(Vec2(-100, 0), true);
    // Asking for a glide moves nothing by itself; the first change comes with the next frame.
    EXPECT_EQ(view->getContentOffset(), Vec2());
    driver.stepFrames(1);
    const float first = view->getContentOffset().x;
    EXPECT_LT(first, 0);
    EXPECT_GT(first, -100);
    // An ease-out: the first frame covers more than an even share.
    EXPECT_LT(first, -100.0f / kGlideFrames);
    // One frame has run and seven more follow, which leaves the glide one frame short of its end.
    driver.stepFrames(kGlideFrames - 2);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_GT(view->getContentOffset().x, -100);
    driver.stepFrames(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, 0));
    EXPECT_FALSE(view->isAnimating());
    // The handler runs once for each of the nine frames that moved the content.
    EXPECT_EQ(scrolls, static_cast<int>(kGlideFrames));

    // The owner may glide with a duration of its own, and jump at once, which ends a glide.
    view->setContentOffsetInDuration(Vec2(-200, 0), 0.2f);
    driver.stepFrames(3);
    view->setContentOffset(Vec2(-20, 0));
    // The abandoned glide had 12 frames and ran 3, so 20 more would show it if it were still
    // pulling towards -200.
    driver.stepFrames(20);
    EXPECT_EQ(view->getContentOffset(), Vec2(-20, 0));
}

TEST_F(ScrollViewTest, OverDraggedContentLagsAndSpringsBackWithinTheLimits) {
    drag({{100, 100}, {140, 100}});
    // 40 points past the left limit: the content follows halfway.
    EXPECT_EQ(view->getContentOffset(), Vec2(20, 0));
    driver.move(Vec2(150, 100));
    EXPECT_EQ(view->getContentOffset(), Vec2(25, 0));
    driver.release(Vec2(150, 100));
    EXPECT_TRUE(view->isAnimating());
    driver.stepFrames(kGlideFrames);
    EXPECT_EQ(view->getContentOffset(), Vec2());

    view->setBounceable(false);
    // The finger travels 500 points left, but without bouncing the offset stops at the limit of
    // -200 instead of lagging past it.
    drag({{100, 100}, {40, 100}, {-400, 100}});
    EXPECT_EQ(view->getContentOffset(), Vec2(-200, 0));
    driver.release(Vec2(-400, 100));
    view->setContentOffset(Vec2(-500, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(-200, 0));
}

TEST_F(ScrollViewTest, WithItsTouchesOffTheOwnerDrivesItAlone) {
    view->setTouchEnabled(false);
    drag({{100, 100}, {60, 100}});
    driver.release(Vec2(60, 100));
    EXPECT_EQ(view->getContentOffset(), Vec2());
    EXPECT_EQ(touchesBelow, 1);
    view->setContentOffsetInDuration(Vec2(-100, 0), 0.2f);
    driver.stepSeconds(0.2);
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, 0));
}

TEST_F(ScrollViewTest, DrawsItsContentClippedToTheView) {
    testsupport::RecordingRenderer recording;
    Director::getInstance().drawScene(recording);
    const auto& calls = recording.getCalls();
    // Three calls are the least that leave something drawn between the push and the pop of the
    // clip.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().kind, testsupport::RecordingRenderer::Kind::PushClip);
    EXPECT_EQ(calls.front().clip, Rect(50, 50, 100, 100));
    EXPECT_EQ(calls.back().kind, testsupport::RecordingRenderer::Kind::PopClip);

    // At -150 the strip spans x from -100 to 200, so it lies under both 45 and 155. Those points
    // are black because of the clip alone, and 155 turns blue once clipping is off.
    view->setContentOffset(Vec2(-150, 0));
    render();
    EXPECT_EQ(pixelAt(100, 100), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(45, 100), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(155, 100), (Color4B{0, 0, 0, 255}));
    view->setClippingToBounds(false);
    render();
    EXPECT_EQ(pixelAt(155, 100), (Color4B{0, 0, 255, 255}));
}

}  // namespace
}  // namespace engine
