/*
 * Leaves levels by the buttons a player would use and checks what the quit costs and which dialogs
 * follow. The back key opens the pause dialog, its exit opens a GameBackLayer, and giving up there
 * shows the fail banner and then the fail dialog. GameBackLayer also appears as the offer when the
 * moves run out, so finding one does not tell which of the two cases led to it. Dialogs are looked
 * up by type over the scene, so each step depends on the one before having opened its dialog.
 */
#include <gtest/gtest.h>

#include "LevelFinishTest.h"
#include "PauseLayer.h"
#include "passmode/GameBackLayer.h"
#include "passmode/GameFailLayer.h"
#include "passmode/GameWinLayer.h"
#include "passmode/LevelLayer.h"

// Leaving a level before its end, and the back key and the quit around a level's end.
namespace {

using passmode::GameBackLayer;
using passmode::GameFailLayer;
using passmode::GameScene;
using passmode::GameWinLayer;
using LevelSceneQuitTest = LevelSceneFinishTest;

TEST_F(LevelSceneQuitTest, TheQuitConfirmationGoesOnOrEndsTheLevelAsLostWithoutAFinish) {
    LevelRow row;
    row.move = 3;
    row.target = "3,99";  // out of reach: met targets would start the bonus
    GameScene* scene = playLevel(row, twoPairs());
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    ASSERT_TRUE(settle());
    // Drops what opening the level and the first move recorded, so that the empty list expected at
    // the end speaks for the quit alone.
    analytics.clearRecordedEvents();
    // Uses EXPECT_NE because the lambda returns a value, and gtest's ASSERT macros work only in
    // functions returning void.
    auto quitFromPause = [&] {
        driver.pressBack();
        PauseLayer* pause = dialogOver<PauseLayer>(scene);
        EXPECT_NE(pause, nullptr);
        tapOn(findNamed(pause, "exit"));
        return dialogOver<GameBackLayer>(scene);
    };
    GameBackLayer* quit = quitFromPause();
    ASSERT_NE(quit, nullptr);
    tapOn(findNamed(quit, "continue"));
    EXPECT_EQ(dialogOver<GameBackLayer>(scene), nullptr);
    tapCell(6, 0);
    ASSERT_TRUE(settle());
    // Three moves, less the tap at (0, 0) and the one at (6, 0), leave one. The cancelled quit
    // cost nothing.
    EXPECT_EQ(scene->getMovesLeft(), 1) << "play went on";

    quit = quitFromPause();
    ASSERT_NE(quit, nullptr);
    tapOn(findNamed(quit, "giveUp"));
    EXPECT_TRUE(scene->isFinished());
    EXPECT_NE(bannerShowing(scene, "images/bg_stage_fail.png"), nullptr);
    ASSERT_NE(waitForDialog<GameFailLayer>(), nullptr);
    EXPECT_EQ(eventNames(), std::vector<std::string>{}) << "a quit is no finish";
    // A won level ends with six lives in the give-up test further down; the quit ends with five.
    EXPECT_EQ(record()->getLifeCount(), 5) << "the life stays spent";
    // The next level stays closed after a quit.
    EXPECT_EQ(record()->getMaxLevel(), 1);
}

TEST_F(LevelSceneQuitTest, TheBackKeyDoesNothingOverADecidedLevelOrAnOpenDialog) {
    record()->setMaxLevel(5);
    // The target asks for five pieces of type 1, more than the single move on this board collects,
    // so the level runs out of moves unmet.
    GameScene* scene = playLevel(oneMoveRow("1,5"), fourOnes(), 5);
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    ASSERT_TRUE(settle());
    ASSERT_NE(dialogOver<GameBackLayer>(scene), nullptr);
    driver.pressBack();
    EXPECT_EQ(dialogOver<PauseLayer>(scene), nullptr) << "over the out-of-moves offer";
    tapOn(findNamed(dialogOver<GameBackLayer>(scene), "giveUp"));
    // Pressed straight after giving up, while the banner is still up. Waiting for the fail dialog
    // first would skip this state.
    driver.pressBack();
    EXPECT_EQ(dialogOver<PauseLayer>(scene), nullptr) << "under the fail banner";
    ASSERT_NE(waitForDialog<GameFailLayer>(), nullptr);
    driver.pressBack();
    EXPECT_EQ(dialogOver<PauseLayer>(scene), nullptr) << "over the fail dialog";

    // The same key is tried again on a won level, once under the banner and once over the dialog.
    GameScene* won = playLevel(oneMoveRow(), fourOnes());
    ASSERT_NE(won, nullptr);
    tapCell(0, 0);
    ASSERT_TRUE(settle());
    driver.pressBack();
    EXPECT_EQ(dialogOver<PauseLayer>(won), nullptr) << "under the win banner";
    ASSERT_NE(waitForDialog<GameWinLayer>(), nullptr);
    driver.pressBack();
    EXPECT_EQ(dialogOver<PauseLayer>(won), nullptr) << "over the win dialog";
}

TEST_F(LevelSceneQuitTest, AGiveUpLeftOpenWhileTheLastMoveWinsLeavesTheWinStanding) {
    GameScene* scene = playLevel(oneMoveRow(), fourOnes());
    ASSERT_NE(scene, nullptr);
    // No settle() here: the quit has to be asked for before the falling pieces decide the level.
    tapCell(0, 0);
    // While the last move's pieces still fall, the player asks to leave.
    driver.pressBack();
    tapOn(findNamed(dialogOver<PauseLayer>(scene), "exit"));
    GameBackLayer* quit = dialogOver<GameBackLayer>(scene);
    ASSERT_NE(quit, nullptr);
    // The board runs on beneath the open dialog, so the win is decided while quit is still there
    // to be tapped.
    ASSERT_TRUE(settle());
    ASSERT_TRUE(scene->isFinished()) << "the level was won under the dialog";
    // The late answer must not turn the win into a loss: no fail banner, the win dialog still
    // comes, and level 2 is opened.
    tapOn(findNamed(quit, "giveUp"));
    EXPECT_EQ(bannerShowing(scene, "images/bg_stage_fail.png"), nullptr);
    ASSERT_NE(waitForDialog<GameWinLayer>(), nullptr);
    EXPECT_EQ(dialogOver<GameFailLayer>(scene), nullptr);
    EXPECT_EQ(record()->getMaxLevel(), 2);
    EXPECT_EQ(record()->getLifeCount(), 6);

    // The pause dialog's exit over a decided level asks nothing.
    GameScene* again = playLevel(oneMoveRow(), fourOnes());
    ASSERT_NE(again, nullptr);
    tapCell(0, 0);
    driver.pressBack();
    PauseLayer* pause = dialogOver<PauseLayer>(again);
    ASSERT_NE(pause, nullptr);
    // This time the pause dialog was opened before the win and is answered after it.
    ASSERT_TRUE(settle());
    tapOn(findNamed(pause, "exit"));
    EXPECT_EQ(dialogOver<GameBackLayer>(again), nullptr);
    EXPECT_NE(waitForDialog<GameWinLayer>(), nullptr);
}

TEST_F(LevelSceneQuitTest, TheFailDialogsNextLevelNeedsALifeForTheHighestOpenedLevel) {
    // The rounds differ in the lives alone: none, then exactly the one that level 2 costs.
    for (int lives : {0, 1}) {
        SCOPED_TRACE(lives);
        // Level 1 is replayed below the highest opened level 2, so it costs no life.
        writeTable({oneMoveRow("1,5"), LevelRow()});
        // Table, maps and record must all be in place before GameScene::scene() builds the level
        // from them.
        writeMap(1, fourOnes());
        writeMap(2, twoPairs());
        record()->setMaxLevel(2);
        record()->setLifeCount(lives);
        record()->setCurrentLevel(1);
        driver.runScene(GameScene::scene());
        ASSERT_TRUE(harness::waitForLevelPlay(driver));
        tapCell(0, 0);
        ASSERT_TRUE(settle());
        GameFailLayer* fail = waitForDialog<GameFailLayer>();
        ASSERT_NE(fail, nullptr);
        tapOn(findNamed(fail, "nextLevel"));
        // The change of scene is checked after two frames.
        driver.stepFrames(2);
        if (lives == 0) {
            // Without a life no level is running any more: the level list is shown, and the
            // current level is still 1.
            EXPECT_EQ(level_(), nullptr);
            EXPECT_NE(dialogOver<passmode::LevelLayer>(runningScene()), nullptr);
            EXPECT_EQ(record()->getCurrentLevel(), 1);
        } else {
            ASSERT_NE(level_(), nullptr);
            // The table's second row is level 2, so stageid shows that play really moved on.
            EXPECT_EQ(level_()->getLevelItem()->stageid, 2);
        }
    }
}

}  // namespace
