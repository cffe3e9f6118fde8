/*
 * Checks the number of seconds the director says a loop may sleep: 0 when the next frame has work,
 * infinity when nothing is due, otherwise the time to the nearest timer or store write. The
 * fixture draws a scene once to reach the still state, and each test then disturbs that state and
 * looks at the answer again. A last test covers the other way out of a sleep, the wake-up called
 * when another thread posts a function.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "engine/actions/DelayTime.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "support/HeadlessEngineTest.h"
#include "support/RecordingRenderer.h"

#include "../files/ScratchFolder.h"

namespace {

using engine::Director;

// When a frame has work to do, as the window's loop asks before sleeping until input or the next
// timer: a scene drawn once, then one thing set going.
class StillScreenTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        // The base sets the engine up first, because the steps below need its driver and director.
        HeadlessEngineTest::SetUp();
        engine::UserDefault::getInstance().openFile(scratch.file("store.sqlite"));
        scene = driver.runScene();
        node = engine::Node::create();
        scene->addChild(node);
        Director::getInstance().setRenderer(&renderer);
        // Uses up the work that building the scene caused; without this frame the first wait would
        // not be infinite.
        driver.stepFrames(1);
    }
    void TearDown() override {
        // The renderer is a member of the fixture and dies with it, so the director has to let go
        // of the pointer first.
        Director::getInstance().setRenderer(nullptr);
        HeadlessEngineTest::TearDown();
        engine::UserDefault::getInstance().openFile(scratch.file("closed.sqlite"));
    }

    double wait() const { return Director::getInstance().secondsUntilNextWork(); }

    ScratchFolder scratch;
    testsupport::RecordingRenderer renderer;
    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};

TEST_F(StillScreenTest, ADrawnSceneWithNothingGoingWaitsForInput) {
    EXPECT_TRUE(std::isinf(wait()));
}

TEST_F(StillScreenTest, AnythingMovingChangingOrPostedNeedsTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(engine::Node*)> start;
    };
    const Case cases[] = {
        {"a running action",
         [](engine::Node* node) { node->runAction(engine::DelayTime::create(5)); }},
        {"an update of every frame", [](engine::Node* node) { node->schedule([](float) {}, "u"); }},
        {"a function posted to the main thread",
         [](engine::Node*) { engine::MainThreadQueue::getInstance().post([] {}); }},
        {"a changed picture", [](engine::Node* node) { node->setPosition(3, 4); }},
        {"a scene change",
         [](engine::Node*) { Director::getInstance().replaceScene(engine::Scene::create()); }},
    };
    // The cases share one node, so each has to end still before the next begins. The scene change
    // comes last because it takes the node's scene off the director, and a later case would start
    // on a node that is no longer running.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.start(node);
        // Asked before any frame is stepped, so the answer must come from the new work alone.
        EXPECT_EQ(wait(), 0);
        // Once it has run out or been undone the screen is still again.
        node->stopAllActions();
        node->unscheduleAllCallbacks();
        driver.stepFrames(2);
        EXPECT_TRUE(std::isinf(wait()));
    }
}

TEST_F(StillScreenTest, ATimerOrAWaitingStoreWriteIsWhatTheLoopSleepsUntil) {
    int calls = 0;
    node->schedule([&calls](float) { ++calls; }, 1.0f, "timer");
    driver.stepFrames(15);
    // Fifteen frames of 1/60 second use 0.25 of the timer's 1 second, which leaves 0.75.
    EXPECT_NEAR(wait(), 0.75, 1e-6);
    // Sleeping that long and stepping the time slept as one frame calls the timer on time.
    Director::getInstance().stepFrame(wait());
    EXPECT_EQ(calls, 1);
    // A repeating timer would go on limiting the wait and hide the store's delay measured next.
    node->unschedule("timer");

    engine::UserDefault::getInstance().setIntegerForKey("written", 1);
    EXPECT_EQ(wait(), 0) << "the next frame starts the store's wait";
    driver.stepFrames(1);
    // The write's delay counts from the frame just stepped, so the whole delay is still ahead.
    EXPECT_NEAR(wait(), engine::UserDefault::kSelfFlushDelay, 1e-6);
    Director::getInstance().stepFrame(wait());
    EXPECT_TRUE(std::isinf(wait())) << "flushed";

    node->schedule([&calls](float) { ++calls; }, 1.0f, "paused");
    node->pause();
    EXPECT_TRUE(std::isinf(wait())) << "a paused node's timer waits for it to resume";
}

TEST_F(StillScreenTest, PostingFromAnotherThreadWakesTheLoop) {
    // Atomic because the wake-up may run on the posting thread. The flag below is a plain bool:
    // the posted function sets it during the frame stepped here, after the thread was joined.
    std::atomic<int> wakeUps{0};
    engine::MainThreadQueue::getInstance().setWakeUp([&wakeUps] { ++wakeUps; });
    bool ran = false;
    std::thread([&ran] {
        engine::MainThreadQueue::getInstance().post([&ran] { ran = true; });
    }).join();
    // The callback holds a reference to a local counter, so it is removed before the test returns.
    engine::MainThreadQueue::getInstance().setWakeUp(nullptr);
    EXPECT_EQ(wakeUps, 1);
    driver.stepFrames(1);
    EXPECT_TRUE(ran);
}

}  // namespace
