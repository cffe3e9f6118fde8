/*
 * Pins down the exact frame on which actions end and where the node stands at that moment. Tests
 * either step to the frame before the end and then one further, or let a CallFunc note the
 * director's frame count. The expected frames are counted from the start of a run, so loops that
 * reuse `node` call restart() before each round. The easing tests at the end look at the path
 * between start and target instead of the end frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "support/NodeOnStageTest.h"

namespace {

using namespace engine;

// The expected frames in these tests need the count to start at 0, so that the first stepped frame
// is number 1.
std::uint64_t currentFrame() {
    return Director::getInstance().getTotalFrames();
}

// Wraps a move in one easing (or answers it as it is).
using EaseMaker = ActionInterval* (*)(ActionInterval*);

using ActionTimingTest = testsupport::NodeOnStageTest;

TEST_F(ActionTimingTest, HalfSecondMoveEndsOnFrameThirtyExactlyOnItsTarget) {
    node->setPosition(10, 20);
    // Neither coordinate is exact in binary, so a position summed up from small steps could miss
    // them. The exact comparison below asks for the target itself.
    node->runAction(MoveTo::create(0.5f, Vec2(70.3f, -41.7f)));
    driver.stepFrames(29);
    EXPECT_NE(node->getPosition(), Vec2(70.3f, -41.7f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    driver.stepFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(70.3f, -41.7f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // One frame more shows that a finished action no longer touches the node.
    driver.stepFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(70.3f, -41.7f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, IntervalActionsFinishOnFrameRoundOfDurationTimesSixty) {
    const float durations[] = {1.0f / 60, 0.1f, 0.25f, 0.3f, 1.0f / 3, 0.7f, 1.15f, 2.5f};
    for (float duration : durations) {
        SCOPED_TRACE(duration);
        // Without a reset the frame count would carry on from the last round and x would grow past
        // 10.
        restart();
        std::uint64_t finishedOn = 0;
        node->runAction(Sequence::create(MoveBy::create(duration, Vec2(10, 0)),
                                         CallFunc::create([&] { finishedOn = currentFrame(); })));
        // Long enough for the longest duration, 2.5 s or 150 frames.
        driver.stepFrames(200);
        // A float cannot hold 1.15 exactly, so the product is rounded to the nearest frame, here
        // 69, and not cut off.
        EXPECT_EQ(finishedOn, static_cast<std::uint64_t>(std::lround(duration * 60)));
        EXPECT_EQ(node->getPositionX(), 10);
    }
}

TEST_F(ActionTimingTest, SequenceCallsAfterItsDelayOnTheRightFrame) {
    std::vector<std::uint64_t> calls;
    node->runAction(Sequence::create(
        CallFunc::create([&] { calls.push_back(currentFrame()); }), DelayTime::create(0.5f),
        CallFunc::create([&] { calls.push_back(currentFrame()); }), DelayTime::create(0.25f),
        CallFunc::create([&] { calls.push_back(currentFrame()); }),
        CallFunc::create([&] { calls.push_back(currentFrame()); })));
    driver.stepFrames(100);
    // The first call runs in the first frame but does not delay the rest: 0.5 s still ends on
    // frame 30, not 31. Another 0.25 s leads to 45, where the last two calls run together.
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{1, 30, 45, 45}));
}

TEST_F(ActionTimingTest, SequencePartsStartWhereThePreviousPartLeftTheNode) {
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)),
                                     MoveBy::create(0.5f, Vec2(0, 60)), Hide::create()));
    driver.stepFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(30, 0));
    driver.stepFrames(15);
    // Halfway through the second move, y is half of 60 while x keeps the 30 the first move
    // reached.
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3f);
    EXPECT_EQ(node->getPositionX(), 30);
    driver.stepFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(30, 60));
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionTimingTest, ZeroDurationActionsCompleteOnTheirFirstStep) {
    node->runAction(MoveTo::create(0, Vec2(5, 5)));
    node->runAction(Sequence::create(FadeTo::create(0, 7), RotateBy::create(0, 30)));
    node->runAction(Repeat::create(ScaleBy::create(0, 2), 3));
    driver.stepFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    EXPECT_EQ(node->getOpacity(), 7);
    EXPECT_EQ(node->getRotation(), 30);
    // The three doublings all happen in one step: 2 × 2 × 2 = 8.
    EXPECT_EQ(node->getScale(), 8);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, RepeatForeverFadeKeepsItsPeriodOverAThousandCycles) {
    // Still, fade out, fade in: the hint blink of the level board, one cycle per second.
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), FadeOut::create(0.25f), FadeIn::create(0.25f))));
    // A cycle is 60 frames: 30 still, 15 fading out and 15 fading in. Time lost or gained at each
    // restart would add up over 60000 frames and miss the exact 0 and 255. The assertions stop at
    // the first cycle that is off.
    for (int cycle = 0; cycle < 1000; ++cycle) {
        driver.stepFrames(45);
        ASSERT_EQ(node->getOpacity(), 0) << "cycle " << cycle;
        driver.stepFrames(15);
        ASSERT_EQ(node->getOpacity(), 255) << "cycle " << cycle;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTimingTest, RepeatRunsItsCyclesBackToBackAndEndsOnTheLast) {
    std::vector<std::uint64_t> calls;
    node->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.2f, Vec2(1, 0)),
                                        CallFunc::create([&] { calls.push_back(currentFrame()); })),
                       4));
    driver.stepFrames(100);
    // Each cycle takes 0.2 s or 12 frames, and the next begins without a gap. The run goes on to
    // frame 100, so a fifth cycle would show as well.
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{12, 24, 36, 48}));
    EXPECT_EQ(node->getPositionX(), 4);
}

TEST_F(ActionTimingTest, SpawnPartsEndAtTheirOwnDurations) {
    std::uint64_t movedOn = 0;
    node->runAction(
        Spawn::create(Sequence::create(MoveTo::create(0.25f, Vec2(9, 9)),
                                       CallFunc::create([&] { movedOn = currentFrame(); })),
                      FadeTo::create(1, 0)));
    driver.stepFrames(15);
    EXPECT_EQ(movedOn, 15u);
    EXPECT_EQ(node->getPosition(), Vec2(9, 9));
    // The spawn does not end with its shorter part: the fade still has 45 of its 60 frames to go.
    EXPECT_GT(node->getOpacity(), 0);
    driver.stepFrames(45);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, EasingsBendTheCurveButHitBothEndPoints) {
    struct Case {
        const char* name;
        EaseMaker make;
        bool overshootsEnd;
        bool dipsBelowStart;
    };
    const Case cases[] = {
        {"back out", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); },
         true, false},
        {"back in", [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); },
         false, true},
        {"sine in", [](ActionInterval* a) -> ActionInterval* { return EaseSineIn::create(a); },
         false, false},
        {"sine out", [](ActionInterval* a) -> ActionInterval* { return EaseSineOut::create(a); },
         false, false},
        {"in, rate 2", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2); },
         false, false},
        {"out, rate 2", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2); },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        node->setPosition(17.3f, 0);
        node->runAction(c.make(MoveTo::create(1.15f, Vec2(333.7f, 0))));
        // Both start far outside the path, so the first frame replaces them.
        float lowest = 1e9f;
        float highest = -1e9f;
        // 1.15 s × 60 = 69 frames, the whole length of the move.
        for (int frame = 1; frame <= 69; ++frame) {
            driver.stepFrames(1);
            lowest = std::min(lowest, node->getPositionX());
            highest = std::max(highest, node->getPositionX());
        }
        EXPECT_EQ(node->getPositionX(), 333.7f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // Compared with the flag in both directions, so an easing that is not meant to leave the
        // range fails if it does.
        EXPECT_EQ(highest > 333.7f, c.overshootsEnd);
        EXPECT_EQ(lowest < 17.3f, c.dipsBelowStart);
    }
}

TEST_F(ActionTimingTest, EasedCurvesDifferFromTheLinearOneInBetween) {
    struct Case {
        const char* name;
        EaseMaker make;
        float halfway;  // where a move from 0 to 100 stands after half its time
    };
    // Values at half time, t = 0.5. Sine in is 1 - cos(t × π / 2), about 29.3 of 100. The rate
    // easings raise t to a power: 0.5² gives 25 and 0.5³ gives 12.5, while "out" uses 1 / rate, so
    // the square root of 0.5 gives about 70.7.
    const Case cases[] = {
        {"linear", [](ActionInterval* a) { return a; }, 50},
        {"sine in", [](ActionInterval* a) -> ActionInterval* { return EaseSineIn::create(a); },
         100 * (1 - std::cos(3.14159265f / 4))},
        {"in, rate 2", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2); },
         25},
        {"in, rate 3", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 3); },
         12.5f},
        {"out, rate 2", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2); },
         100 * std::sqrt(0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each curve gets a node of its own starting at 0. The earlier movers are only halfway and
        // keep running, but they do not affect this one.
        Node* mover = Node::create();
        node->addChild(mover);
        mover->runAction(c.make(MoveTo::create(1, Vec2(100, 0))));
        driver.stepFrames(30);
        EXPECT_NEAR(mover->getPositionX(), c.halfway, 1e-3f);
    }
}

}  // namespace
