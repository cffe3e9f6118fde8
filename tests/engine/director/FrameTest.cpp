/*
 * Checks the order of work inside a frame and when a scene change or an end takes effect. Scenes,
 * a renderer, a pooled object and callbacks append words to one vector owned by the fixture, and
 * each test compares that vector with the expected sequence. Requests made while a frame runs are
 * carried out after its actions and schedules, so a callback may ask for its own scene to be
 * replaced. The tests step frames by hand, so the results don't depend on a clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngineTest.h"
#include "support/RecordingRenderer.h"

namespace {

using engine::Director;
using engine::Scene;

// Writes what happens to it into a shared log, so a test can read the order of a frame.
class LoggingScene : public Scene {
public:
    // The log pointer is null until this fills it, and the hooks and the destructor use it without
    // a check, so scenes have to be made here. The result is autoreleased: unless something
    // retains it, the next drain destroys it.
    static LoggingScene* create(std::vector<std::string>* log, const char* name) {
        auto* scene = engine::createAutoreleased<LoggingScene>();
        scene->log = log;
        scene->label = name;
        return scene;
    }
    ~LoggingScene() override { log->push_back(label + " destroyed"); }
    // Calls the base first, as do the exit and cleanup hooks, so the word is written once the
    // engine's own part is done.
    void onEnter() override {
        Scene::onEnter();
        log->push_back(label + " enter");
    }
    void onExit() override {
        Scene::onExit();
        log->push_back(label + " exit");
    }
    void cleanup() override {
        Scene::cleanup();
        log->push_back(label + " cleanup");
    }
    std::vector<std::string>* log = nullptr;
    std::string label;
};

// Notes when the pool lets it go.
class Released : public engine::Ref {
public:
    // Takes the log through init because createAutoreleased passes its arguments there, and the
    // destructor needs the pointer.
    bool init(std::vector<std::string>* target) {
        log = target;
        return true;
    }
    ~Released() override { log->push_back("drained"); }
    std::vector<std::string>* log = nullptr;
};

class LoggingRenderer : public testsupport::RecordingRenderer {
public:
    explicit LoggingRenderer(std::vector<std::string>* log) : log(log) {}
    void beginFrame(const engine::FrameView& view) override {
        // Keeps the recording of the base class and adds one word per frame begun, which marks
        // where drawing falls among the other steps.
        RecordingRenderer::beginFrame(view);
        log->push_back("draw");
    }
    std::vector<std::string>* log;
};

class FrameTest : public testsupport::HeadlessEngineTest {
protected:
    std::vector<std::string> log;
};

TEST_F(FrameTest, AFrameRunsPostedFunctionsActionsSchedulesDrawingThenTheDrain) {
    Scene* scene = driver.runScene();
    LoggingRenderer renderer(&log);
    Director::getInstance().setRenderer(&renderer);
    // The action is set going between the two schedules, yet is expected before both. This shows
    // that actions run as a group ahead of schedules, whatever the order of the calls, while
    // schedules keep their own order.
    scene->schedule([this](float) { log.push_back("first schedule"); }, "first");
    scene->runAction(engine::CallFunc::create([this] { log.push_back("action"); }));
    scene->schedule([this](float) { log.push_back("second schedule"); }, "second");
    engine::MainThreadQueue::getInstance().post([this] {
        log.push_back("posted");
        // Nobody retains the object, so its destructor runs at the frame's drain and writes the
        // last word of the log.
        engine::createAutoreleased<Released>(&log);
    });

    driver.stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "action", "first schedule",
                                             "second schedule", "draw", "drained"}));
}

TEST_F(FrameTest, EngineTimeAdvancesByTheIntervalAndStopsWithTheAnimation) {
    Director& director = Director::getInstance();
    // The return value is the number of frames really run: 60 here, and 0 below while the
    // animation is stopped. Sixty frames of 1/60 second make 1 second of engine time.
    EXPECT_EQ(director.stepFrames(60), 60u);
    EXPECT_NEAR(director.getTotalTime(), 1.0, 1e-12);
    EXPECT_EQ(director.getTotalFrames(), 60u);

    director.stopAnimation();
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(director.stepFrames(10), 0u);
    EXPECT_EQ(director.getTotalFrames(), 60u);
    director.startAnimation();
    director.setAnimationInterval(1.0 / 30);
    // Thirty frames of 1/30 second add 1 second to the one already counted, giving 2. Neither the
    // stop nor the restart adds time of its own.
    director.stepFrames(30);
    EXPECT_NEAR(director.getTotalTime(), 2.0, 1e-12);
}

TEST_F(FrameTest, ReplacingTheSceneSwapsAtTheNextFrameBoundary) {
    auto* first = LoggingScene::create(&log, "first");
    driver.runScene(first);
    driver.stepFrames(1);  // the pool lets go: only the director holds the first scene
    Director::getInstance().replaceScene(LoggingScene::create(&log, "second"));
    // The request alone changes nothing: the old scene stays the running one until the next frame
    // is stepped.
    EXPECT_EQ(Director::getInstance().getRunningScene(), first);

    driver.stepFrames(1);
    EXPECT_EQ(static_cast<LoggingScene*>(Director::getInstance().getRunningScene())->label,
              "second");
    // The old scene is gone entirely before the new one enters, so the two are never entered at
    // the same time.
    EXPECT_EQ(log, (std::vector<std::string>{"first enter", "first exit", "first cleanup",
                                             "first destroyed", "second enter"}));
}

TEST_F(FrameTest, ASceneMayReplaceItselfFromItsOwnCallback) {
    auto* first = LoggingScene::create(&log, "first");
    driver.runScene(first);
    // Lets the pool drop its reference, so that the swap itself destroys the first scene and the
    // log can show it.
    driver.stepFrames(1);
    int ranAfterReplace = 0;
    // The second step of the sequence runs after the replacement was asked for, in the same frame.
    // Together with the tick scheduled below it makes the count 2.
    first->runAction(engine::Sequence::create(
        engine::CallFunc::create(
            [this] { Director::getInstance().replaceScene(LoggingScene::create(&log, "second")); }),
        engine::CallFunc::create([&ranAfterReplace] { ++ranAfterReplace; })));
    first->schedule([&ranAfterReplace](float) { ++ranAfterReplace; }, "tick");

    driver.stepFrames(1);
    // The frame that asked for the change finishes its work, then the old scene goes.
    EXPECT_EQ(ranAfterReplace, 2);
    EXPECT_EQ(Director::getInstance().getRunningScene()->getChildrenCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"first enter", "first exit", "first cleanup",
                                             "first destroyed", "second enter"}));
    driver.stepFrames(5);
    // Five more frames leave the count at 2: the old scene's tick went with it.
    EXPECT_EQ(ranAfterReplace, 2);
}

TEST_F(FrameTest, EndingDuringAFrameWaitsForItsEndAndOutsideActsAtOnce) {
    auto* first = LoggingScene::create(&log, "first");
    driver.runScene(first);
    // A delay of 0 makes the callback run in the next frame, so end() is called from inside that
    // frame.
    first->scheduleOnce([](float) { Director::getInstance().end(); }, 0, "end");
    driver.stepFrames(1);
    EXPECT_EQ(Director::getInstance().getRunningScene(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first enter", "first exit", "first cleanup",
                                             "first destroyed"}));

    log.clear();
    driver.runScene(LoggingScene::create(&log, "again"));
    Director::getInstance().end();
    // No frame has run since this scene was created, so the pool still holds it and no "destroyed"
    // is logged. In the first half the drain of the stepped frame had let it go.
    EXPECT_EQ(log, (std::vector<std::string>{"again enter", "again exit", "again cleanup"}));
}

}  // namespace
