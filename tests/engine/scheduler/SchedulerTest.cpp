/*
 * Schedules callbacks on nodes, steps a fixed number of frames and checks on which frames they
 * ran, in what order and with what time step. The fixture supplies a node on a running stage and a
 * driver whose frames last 1/60 s, so times turn into frame numbers: half a second is 30 frames.
 * CallLog records the calls where frame numbers matter, and plain counters do elsewhere. The later
 * tests cover changes made from inside a callback and nodes that are paused or off stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "support/NodeOnStageTest.h"

namespace {

using engine::Node;

// Remembers on which frames it was called and with what time step.
struct CallLog {
    std::vector<std::uint64_t> frames;
    std::vector<float> steps;
    // The callback keeps a pointer to this log, so the log must stay in place for as long as
    // frames are stepped with the timer scheduled.
    auto recorder() {
        return [this](float dt) {
            frames.push_back(engine::Director::getInstance().getTotalFrames());
            steps.push_back(dt);
        };
    }
};

using SchedulerTest = testsupport::NodeOnStageTest;

TEST_F(SchedulerTest, TimersFireOnTheFramesTheirTimingNames) {
    struct Case {
        const char* what;
        // Seconds between calls; 0 means a call on each frame.
        float interval;
        // Calls after the first one, so 2 makes three calls in all.
        unsigned repeat;
        // Seconds before the first call. With 0 the first call waits one interval instead: a
        // one-second timer starts at frame 60, not at frame 1. With 0.5 s and an interval of 0.75
        // s the calls fall on 30, 30 + 45 = 75 and 120.
        float delay;
        std::vector<std::uint64_t> frames;  // within the first 200 frames
    };
    const Case cases[] = {
        {"every frame, three times", 0, 2, 0, {1, 2, 3}},
        {"every second", 1, engine::kRepeatForever, 0, {60, 120, 180}},
        {"every 0.75 s after a delay of 0.5 s, twice more", 0.75f, 2, 0.5f, {30, 75, 120}},
        {"once after 0.25 s", 0, 0, 0.25f, {15}},
        {"every 1/60 s", 1.0f / 60, 3, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected frames count from 1 in each case, so the stage and its frame count must
        // start afresh before the timer is made.
        restart();
        CallLog log;
        node->schedule(log.recorder(), c.interval, c.repeat, c.delay, "timer");
        driver.stepFrames(200);
        EXPECT_EQ(log.frames, c.frames);
        // The limited timers make their last call by frame 120 and must be gone by 200; only the
        // endless one is still scheduled.
        EXPECT_EQ(node->isScheduled("timer"), c.repeat == engine::kRepeatForever);
    }
}

TEST_F(SchedulerTest, IntervalCallbacksAreToldTheTimeSinceTheirLastCall) {
    CallLog everySecond;
    CallLog everyFrame;
    node->schedule(everySecond.recorder(), 1, "second");
    node->schedule(everyFrame.recorder(), "frame");
    driver.stepFrames(120);
    // Fatal, as the two lines below index into the list: 120 frames make two whole seconds.
    ASSERT_EQ(everySecond.steps.size(), 2u);
    EXPECT_NEAR(everySecond.steps[0], 1, 1e-4);
    EXPECT_NEAR(everySecond.steps[1], 1, 1e-4);
    // The per-frame callback is told one frame's length, while the interval callback above is told
    // the sum over its sixty frames.
    EXPECT_NEAR(everyFrame.steps.back(), 1.0 / 60, 1e-6);
}

TEST_F(SchedulerTest, OneSecondTimerKeepsItsPeriodOverAnHour) {
    CallLog log;
    node->schedule(log.recorder(), 1, "tick");
    driver.stepFrames(60 * 3600);
    ASSERT_EQ(log.frames.size(), 3600u);
    // The last of 3600 calls must land exactly on frame 216000. An error of one frame per call, or
    // rounding that adds up over the hour, would show here.
    EXPECT_EQ(log.frames.back(), 60u * 3600);
}

TEST_F(SchedulerTest, CallbacksRunInTheOrderTheyWereScheduledAcrossNodes) {
    std::vector<std::string> order;
    Node* other = Node::create();
    node->getParent()->addChild(other);
    // Keys are scheduled alternately on two nodes, so running the callbacks node by node would
    // give a, c, b or b, a, c and fail.
    other->schedule([&order](float) { order.push_back("other a"); }, "a");
    node->schedule([&order](float) { order.push_back("node b"); }, "b");
    other->schedule([&order](float) { order.push_back("other c"); }, "c");
    driver.stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"other a", "node b", "other c"}));

    // Scheduling a key again replaces it and puts it last.
    order.clear();
    other->schedule([&order](float) { order.push_back("other a again"); }, "a");
    driver.stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"node b", "other c", "other a again"}));
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameUntilUnscheduled) {
    class Counter : public Node {
    public:
        static Counter* create() { return engine::createAutoreleased<Counter>(); }
        void update(float dt) override {
            ++calls;
            lastStep = dt;
        }
        int calls = 0;
        float lastStep = 0;
    };
    Counter* counter = Counter::create();
    node->addChild(counter);
    counter->scheduleUpdate();
    driver.stepFrames(3);
    EXPECT_EQ(counter->calls, 3);
    EXPECT_NEAR(counter->lastStep, 1.0f / 60, 1e-6f);
    counter->unscheduleUpdate();
    driver.stepFrames(3);
    // Three more frames went by, and the count is still the three from before unscheduleUpdate().
    EXPECT_EQ(counter->calls, 3);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndScheduleFromInsideAndNewOnesWaitAFrame) {
    int selfRemoving = 0;
    int later = 0;
    int victim = 0;
    node->schedule(
        [&](float) {
            ++selfRemoving;
            // The callback removes itself while it runs and then goes on using its captures, so
            // the scheduler must keep it alive until it returns.
            node->unschedule("self");
            // "victim" was scheduled second and its turn in this same frame is still to come;
            // removed here, it must not run even once.
            node->unschedule("victim");
            node->schedule([&later](float) { ++later; }, "later");
        },
        "self");
    node->schedule([&victim](float) { ++victim; }, "victim");
    driver.stepFrames(1);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(victim, 0);
    EXPECT_EQ(later, 0);
    driver.stepFrames(2);
    EXPECT_EQ(selfRemoving, 1);
    // "later" was added in frame 1 and first ran in frame 2, which makes two calls by frame 3.
    EXPECT_EQ(later, 2);
}

TEST_F(SchedulerTest, NodesOffStageAndPausedNodesKeepTheirTimersWithoutRunning) {
    Node* offStage = Node::create();
    // The node has no parent until it is added near the end, so the test holds a reference of its
    // own and gives it back in the last line.
    offStage->retain();
    CallLog offLog;
    offStage->schedule(offLog.recorder(), "tick");
    CallLog pausedLog;
    node->schedule(pausedLog.recorder(), 0.5f, "half");
    driver.stepFrames(10);
    EXPECT_TRUE(offLog.frames.empty());

    node->pause();
    driver.stepFrames(40);
    EXPECT_TRUE(pausedLog.frames.empty());
    node->resume();
    driver.stepFrames(20);
    // Ten frames before the pause plus twenty after it make the half second.
    EXPECT_EQ(pausedLog.frames, (std::vector<std::uint64_t>{70}));

    node->addChild(offStage);
    driver.stepFrames(1);
    // Joining the stage is enough to start the timer, and the frames missed off stage are not made
    // up for: one frame, one call.
    EXPECT_EQ(offLog.frames.size(), 1u);
    offStage->release();
}

}  // namespace
