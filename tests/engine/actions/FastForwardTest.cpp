#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "support/NodeOnStageTest.h"

// The fast-forward skips the frames in which nothing happens but smooth change: every callback
// must run on the frame it runs on frame by frame, and every node must end where it ends.
namespace {

using namespace engine;

using Calls = std::vector<std::uint64_t>;

struct Case {
    const char* name;
    // Starts the actions on the node (and on nodes of its own); callbacks note their frame.
    std::function<void(Node* node, Calls& calls)> start;
    unsigned frames;  // how long the case runs
    // At most this many steps of the fast-forward over the whole run.
    unsigned maxSteps;
};

CallFunc* note(Calls& calls) {
    return CallFunc::create(
        [&calls] { calls.push_back(Director::getInstance().getTotalFrames()); });
}

// A chain like the board's refill: each landing starts the next fall on a fresh node.
void fallThenChain(Node* parent, Calls& calls, int left) {
    Node* piece = Node::create();
    parent->addChild(piece);
    piece->runAction(Sequence::create(EaseSineIn::create(MoveBy::create(0.136f, Vec2(0, -35))),
                                      CallFunc::create([parent, &calls, left] {
                                          calls.push_back(Director::getInstance().getTotalFrames());
                                          if (left > 0) {
                                              fallThenChain(parent, calls, left - 1);
                                          }
                                      })));
}

const Case kCases[] = {
    {"a sequence of a move, calls and a delay",
     [](Node* node, Calls& calls) {
         node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)), note(calls),
                                          DelayTime::create(0.25f), note(calls)));
     },
     120, 4},
    {"a spawn whose parts end apart",
     [](Node* node, Calls& calls) {
         node->runAction(
             Spawn::create(Sequence::create(DelayTime::create(0.1f), note(calls)),
                           Sequence::create(MoveBy::create(0.35f, Vec2(5, 5)), note(calls))));
     },
     60, 4},
    {"a repeat of three cycles",
     [](Node* node, Calls& calls) {
         node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.2f), note(calls)), 3));
     },
     60, 5},
    {"a blink that repeats for ever",
     [](Node* node, Calls& calls) {
         node->runAction(RepeatForever::create(Sequence::create(
             DelayTime::create(5), FadeOut::create(0.5f), FadeIn::create(0.5f), note(calls))));
     },
     1000, 30},
    {"an eased sequence steps frame by frame",
     [](Node* node, Calls& calls) {
         node->runAction(EaseSineIn::create(Sequence::create(DelayTime::create(0.2f), note(calls),
                                                             MoveBy::create(0.3f, Vec2(0, 10)))));
     },
     40, 40},
    {"falls that start one another",
     [](Node* node, Calls& calls) { fallThenChain(node, calls, 5); }, 90, 8},
    {"a timer beside a callback of every frame",
     [](Node* node, Calls& calls) {
         node->schedule([](float) {}, "every frame");
         node->scheduleOnce(
             [&calls](float) { calls.push_back(Director::getInstance().getTotalFrames()); }, 0.4f,
             "once");
     },
     60, 3},
};

class FastForwardTest : public testsupport::NodeOnStageTest {
protected:
    // The callbacks' frames and the node's place after running the case to its end.
    Calls run(const Case& testCase, bool fastForward, unsigned& steps) {
        restart();
        Calls calls;
        testCase.start(node, calls);
        steps = 0;
        for (unsigned frames = 0; frames < testCase.frames; ++steps) {
            frames += fastForward ? driver.stepToNextEvent(testCase.frames - frames)
                                  : (driver.stepFrames(1), 1u);
        }
        endPosition = node->getPosition();
        return calls;
    }

    Vec2 endPosition;
};

TEST_F(FastForwardTest, CallbacksRunOnTheirOwnFramesWithFarFewerSteps) {
    for (const Case& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        unsigned frameSteps = 0;
        unsigned skipSteps = 0;
        const Calls byFrame = run(testCase, false, frameSteps);
        const Vec2 framePosition = endPosition;
        const Calls bySkipping = run(testCase, true, skipSteps);
        ASSERT_FALSE(byFrame.empty());
        EXPECT_EQ(bySkipping, byFrame);
        EXPECT_EQ(endPosition, framePosition);
        EXPECT_LE(skipSteps, testCase.maxSteps);
        EXPECT_EQ(Director::getInstance().getTotalFrames(), testCase.frames);
    }
}

TEST_F(FastForwardTest, NothingToWaitForRunsTheWholeLimitAsOneStep) {
    EXPECT_EQ(driver.stepToNextEvent(500), 500u);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), 500u);
    EXPECT_NEAR(Director::getInstance().getTotalTime(), 500.0 / 60, 1e-9);
    EXPECT_EQ(driver.stepToNextEvent(0), 0u);
}

TEST_F(FastForwardTest, AStoppedAnimationRunsNothing) {
    Director::getInstance().stopAnimation();
    EXPECT_EQ(driver.stepToNextEvent(10), 0u);
    Director::getInstance().startAnimation();
}

}  // namespace
