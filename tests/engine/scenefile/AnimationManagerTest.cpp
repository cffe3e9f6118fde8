/*
 * Loads real scene files, puts their root on a running scene and plays their timelines by stepping
 * whole frames. At 60 frames a second each keyframe falls on a known frame, so the tests look one
 * frame before it and again on it. The dialog acts as the manager's delegate and records callbacks
 * and finished timelines, which shows both their order and that they come once. The tests also
 * cover interrupting, chaining, restarting from a callback and playback while off stage.
 */
#include <gtest/gtest.h>

#include "SceneFileFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

namespace scenefiletest {
namespace {

using engine::AnimationManager;
using engine::Node;
using engine::RefPtr;
using engine::SceneReader;
using engine::Vec2;

// Plays the timelines of real scene files on a running scene, frame by frame.
class AnimationManagerTest : public SceneFileTest {
protected:
    // Returns null when the file's root is not a TestDialog, so callers assert on it first. The
    // delegate is set before the dialog goes on stage, so that no completion is missed.
    TestDialog* show(const std::string& file) {
        engine::Scene* scene = driver.runScene();
        RefPtr<SceneReader> reader(SceneReader::create(makeLibrary()));
        auto* dialog = dynamic_cast<TestDialog*>(reader->readNodeGraphFromFile(file));
        if (dialog != nullptr) {
            manager = reader->getAnimationManager();
            manager->setDelegate(dialog);
            scene->addChild(dialog);
        }
        return dialog;
    }

    // Keeps the manager reachable after the local reader in show() has gone.
    RefPtr<AnimationManager> manager;
};

TEST_F(AnimationManagerTest, TheManagerBelongsToTheRootAndKnowsItsTimelines) {
    TestDialog* dialog = show("Dialog.ccbi");
    ASSERT_NE(dialog, nullptr);
    // The root carries the manager as its user object, which ties the manager's life to the node
    // it animates.
    EXPECT_EQ(dialog->getUserObject(), manager.get());
    EXPECT_EQ(manager->getRootNode(), dialog);
    EXPECT_EQ(manager->getSequenceNames(), (std::vector<std::string>{"show", "hide"}));
    EXPECT_FLOAT_EQ(manager->getSequenceDuration("show"), 1.0f);
    EXPECT_FLOAT_EQ(manager->getSequenceDuration("hide"), 0.5f);
    EXPECT_EQ(manager->getAutoPlaySequenceName(), "");
    EXPECT_EQ(manager->getRunningSequenceName(), "");
}

// The steps add up to 60 frames, the one second that "show" lasts. The checks sit on frames 15,
// 18, 30, 45 and 60, mostly with another on the frame just before.
TEST_F(AnimationManagerTest, KeyframesAreReachedOnTheirFramesAndTheDelegateHearsTheEnd) {
    TestDialog* dialog = show("Dialog.ccbi");
    ASSERT_NE(dialog, nullptr);
    Node* panel = dialog->members["panel"];
    Node* icon = dialog->members["icon"];
    manager->runAnimationsForSequenceNamed("show");
    // Keyframes at time 0 hold at once.
    EXPECT_EQ(manager->getRunningSequenceName(), "show");
    EXPECT_EQ(panel->getPosition(), Vec2(160, 600));
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_FALSE(icon->isVisible());

    // One frame short of the keyframe at 0.25 s, so the fade must not have finished yet.
    driver.stepFrames(14);
    EXPECT_LT(panel->getOpacity(), 255);
    driver.stepFrames(1);  // 0.25 s
    EXPECT_EQ(panel->getOpacity(), 255);
    driver.stepFrames(2);  // 0.283 s
    EXPECT_FALSE(icon->isVisible());
    driver.stepFrames(1);  // 0.3 s
    EXPECT_TRUE(icon->isVisible());
    driver.stepFrames(11);  // 0.483 s: back-out overshoots below the end on its way in
    EXPECT_NE(panel->getPosition(), Vec2(160, 240));
    EXPECT_TRUE(dialog->calls.empty());
    driver.stepFrames(1);  // 0.5 s
    EXPECT_EQ(panel->getPosition(), Vec2(160, 240));
    EXPECT_EQ(dialog->calls, (std::vector<std::string>{"onHalfShown"}));
    EXPECT_EQ(icon->getRotation(), 0.0f);
    driver.stepFrames(15);  // 0.75 s: the rotation runs from 0.5 s on
    // Halfway from 0.5 s to 1 s, so half of the full 360 degree turn.
    EXPECT_NEAR(icon->getRotation(), 180.0f, 0.01f);
    driver.stepFrames(14);  // 0.983 s
    EXPECT_TRUE(dialog->completed.empty());
    EXPECT_EQ(manager->getRunningSequenceName(), "show");
    driver.stepFrames(1);  // 1 s
    EXPECT_EQ(icon->getRotation(), 360.0f);
    EXPECT_EQ(icon->getScaleX(), 2.0f);
    EXPECT_EQ(icon->getScaleY(), 0.5f);
    EXPECT_EQ(dialog->completed, (std::vector<std::string>{"show"}));
    EXPECT_EQ(manager->getRunningSequenceName(), "");
    // Another half second shows that a finished timeline neither repeats nor reports again.
    driver.stepFrames(30);
    EXPECT_EQ(dialog->completed.size(), 1u);
    EXPECT_EQ(dialog->calls.size(), 1u);
}

TEST_F(AnimationManagerTest, StartingATimelineStopsTheRunningOneWithoutTellingTheDelegate) {
    TestDialog* dialog = show("Dialog.ccbi");
    ASSERT_NE(dialog, nullptr);
    Node* panel = dialog->members["panel"];
    manager->runAnimationsForSequenceNamed("show");
    driver.stepFrames(10);
    // Ten frames is before the callback at 0.5 s. The later checks expect the panel to stay here
    // and that callback never to fire, though over 30 more frames are due for "hide" alone.
    Vec2 stoppedAt = panel->getPosition();
    manager->runAnimationsForSequenceNamed("hide");
    EXPECT_EQ(manager->getRunningSequenceName(), "hide");
    driver.stepFrames(15);  // 0.25 s of "hide"
    EXPECT_EQ(dialog->getScaleX(), 0.0f);
    EXPECT_EQ(panel->getPosition(), stoppedAt);
    driver.stepFrames(14);
    EXPECT_TRUE(dialog->completed.empty());
    driver.stepFrames(1);  // "hide" is 0.5 s long, past its last keyframe
    EXPECT_EQ(dialog->completed, (std::vector<std::string>{"hide"}));
    EXPECT_TRUE(dialog->calls.empty());
}

// "enter" lasts 30 frames and hands over to "idle", which lasts 15 and moves the banner only on
// its last frame.
TEST_F(AnimationManagerTest, AutoPlayStartsOnLoadAndChainsIntoNext) {
    TestDialog* dialog = show("Intro.ccbi");
    ASSERT_NE(dialog, nullptr);
    Node* banner = dialog->getChildByName("banner");
    ASSERT_NE(banner, nullptr);
    // The timeline is already chosen at load, before a frame has run.
    EXPECT_EQ(manager->getRunningSequenceName(), "enter");
    driver.stepFrames(30);
    EXPECT_EQ(banner->getPosition(), Vec2(100, 0));
    EXPECT_EQ(dialog->completed, (std::vector<std::string>{"enter"}));
    EXPECT_EQ(manager->getRunningSequenceName(), "idle");
    driver.stepFrames(14);
    EXPECT_EQ(banner->getPosition(), Vec2(100, 0));  // an instant key jumps on its time
    driver.stepFrames(1);
    EXPECT_EQ(banner->getPosition(), Vec2(100, 50));
    EXPECT_EQ(dialog->completed, (std::vector<std::string>{"enter", "idle"}));
}

TEST_F(AnimationManagerTest, TheDelegateMayStartAnotherTimelineFromItsCall) {
    TestDialog* dialog = show("Dialog.ccbi");
    ASSERT_NE(dialog, nullptr);
    // Starts a timeline while the manager is still reporting the end of another. The manager must
    // not clear the new one's name once this call returns.
    dialog->onCompleted = [this](const std::string& name) {
        if (name == "hide") {
            manager->runAnimationsForSequenceNamed("show");
        }
    };
    manager->runAnimationsForSequenceNamed("hide");
    driver.stepFrames(30);
    EXPECT_EQ(manager->getRunningSequenceName(), "show");
    // "show" lasts one second, so 60 frames bring it exactly to its end.
    driver.stepFrames(60);
    EXPECT_EQ(dialog->completed, (std::vector<std::string>{"hide", "show"}));
}

TEST_F(AnimationManagerTest, AnUnknownTimelineIsOneErrorLineAndChangesNothing) {
    TestDialog* dialog = show("Dialog.ccbi");
    ASSERT_NE(dialog, nullptr);
    manager->runAnimationsForSequenceNamed("show");
    // Capturing begins after "show" has started, so the text holds only what the unknown name
    // produces.
    testsupport::LogCapture capture;
    manager->runAnimationsForSequenceNamed("vanish");
    EXPECT_EQ(capture.takeErrors(), "AnimationManager: no timeline named 'vanish'\n");
    EXPECT_EQ(manager->getRunningSequenceName(), "show");
}

TEST_F(AnimationManagerTest, TimelinesWaitUntilTheRootIsOnStage) {
    RefPtr<SceneReader> reader(SceneReader::create(makeLibrary()));
    // The dialog has no parent while the first frames run, so this reference is what keeps it
    // alive when the pool is emptied.
    RefPtr<TestDialog> dialog(
        dynamic_cast<TestDialog*>(reader->readNodeGraphFromFile("Intro.ccbi")));
    ASSERT_TRUE(dialog);
    manager = reader->getAnimationManager();
    manager->setDelegate(dialog.get());
    engine::Scene* scene = driver.runScene();
    // Forty frames is longer than the 30 that "enter" needs, so a timeline running off stage would
    // already have moved the banner.
    driver.stepFrames(40);
    Node* banner = dialog->getChildByName("banner");
    EXPECT_EQ(banner->getPosition(), Vec2(0, 0));
    scene->addChild(dialog.get());
    // Reaching the end after exactly 30 frames shows that the timeline began from its start on
    // entering the stage.
    driver.stepFrames(30);
    EXPECT_EQ(banner->getPosition(), Vec2(100, 0));
}

}  // namespace
}  // namespace scenefiletest
