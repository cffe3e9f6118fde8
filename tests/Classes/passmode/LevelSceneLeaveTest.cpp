/*
 * Opens the pause dialog over a running level and follows its exit button, which leaves at once
 * before the first move and asks first after one. The fixture swaps the maker of the level map for
 * one that builds a bare named scene, so arrival there can be recognised by name.
 */
#include <gtest/gtest.h>

#include "LevelSceneTest.h"
#include "PauseLayer.h"
#include "engine/director/Director.h"
#include "passmode/GameBackLayer.h"
#include "passmode/LevelScreens.h"

namespace {

using passmode::GameScene;

// The pause dialog over a level, opened by the back key or the pause button, and its exit.
class LevelSceneLeaveTest : public LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        // Only the level map maker is filled in, as it is the one screen these tests travel to.
        passmode::LevelScreens::Makers makers;
        makers.levelMap = [] {
            engine::Scene* map = engine::Scene::create();
            map->setName("level map");
            return map;
        };
        passmode::LevelScreens::setMakers(makers);
    }
    void TearDown() override {
        // The makers are shared static state, so the defaults must be put back or later tests
        // would get the bare map.
        passmode::LevelScreens::useDefaultMakers();
        LevelSceneTest::TearDown();
    }
};

TEST_F(LevelSceneLeaveTest, BeforeTheFirstMoveTheExitLeavesForTheMapAtOnce) {
    GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard()));
    ASSERT_NE(scene, nullptr);
    driver.pressBack();
    PauseLayer* pause = dialogOver<PauseLayer>(scene);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), GameScene::kDialogZOrder);
    tapOn(findNamed(pause, "exit"));
    // The exit takes effect over the next frames, so the running scene is read after two of them.
    driver.stepFrames(2);
    EXPECT_EQ(runningScene()->getName(), "level map");
}

TEST_F(LevelSceneLeaveTest, AfterAMoveTheExitAsksFirst) {
    GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard({{0, 0, '1'}, {1, 0, '1'}})));
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    ASSERT_TRUE(settle());
    tapOn(findNamed(scene, "pauseButton"));
    PauseLayer* pause = dialogOver<PauseLayer>(scene);
    ASSERT_NE(pause, nullptr);
    tapOn(findNamed(pause, "exit"));
    driver.stepFrames(2);
    EXPECT_EQ(harness::runningLevel(), scene) << "still in the level";
    // The question is a GameBackLayer laid over the level, and it replaces the pause dialog
    // instead of stacking on it.
    EXPECT_NE(dialogOver<passmode::GameBackLayer>(scene), nullptr);
    EXPECT_EQ(dialogOver<PauseLayer>(scene), nullptr);
    EXPECT_GE(effectCount("sounds/button_click.wav"), 2) << "the pause button and the exit";
}

}  // namespace
