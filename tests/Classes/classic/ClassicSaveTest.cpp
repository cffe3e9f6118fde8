// Keeping a classic run: leaving through the pause dialog and resuming from the menu, a new
// game discarding the saved run, and the run surviving the app being sent to the background
// or its window closed and then ended without warning.
#include <filesystem>

#include "AppDelegate.h"
#include "Classes/classic/ClassicTest.h"
#include "MainScene.h"
#include "NewGameConfirmLayer.h"

namespace {

class ClassicSaveTest : public ClassicTest {
protected:
    // A board with plenty of moves left after a few taps.
    static std::string playedBoard() {
        return boardOf({"1122334400", "0011223344", "4400112233", "3344001122"});
    }

    void leaveThroughPause() {
        tapOn(findNamed(classic(), "pauseButton"));
        tapOn(findNamed(classic(), "exit"));
        driver.stepFrames(1);
    }

    void startFromMenu() {
        driver.runScene(MainScene::scene());
        tapOn(findNamed(runningScene(), "classic"));
        driver.stepFrames(1);
    }

    // What a process ended without warning leaves: the store file as it is on disk now.
    std::string copyOfStoreOnDisk() {
        const std::string copy = folder + "/after-kill.sqlite";
        std::filesystem::copy_file(folder + "/UserDefault.sqlite", copy,
                                   std::filesystem::copy_options::overwrite_existing);
        return copy;
    }

    // A new start of the app on that file: nothing of the old run is left in memory.
    GameScene* restartOn(const std::string& storeFile) {
        driver.finish();
        driver.start();
        setupBoard();
        gScore = gHighScore = gCurrentStage = -1;
        engine::UserDefault::getInstance().openFile(storeFile);
        return startClassic(true);
    }

    // The board after everything under way has landed.
    std::array<int, kNumTotalGems> settledBoard() {
        EXPECT_TRUE(stepUntilSettled());
        driver.stepFrames(1);  // an emptied column closes up on the frame after
        return gBoard;
    }
};

TEST_F(ClassicSaveTest, LeavingThroughThePauseDialogSavesTheRunTheMenuResumes) {
    storeRun(playedBoard(), 300, 2);
    startFromMenu();
    ASSERT_NE(classic(), nullptr);
    EXPECT_TRUE(gInitedBoardSprite) << "the saved board is in play at once";
    tapCell(0, 0);
    tapCell(8, 3);
    const int score = gScore;
    ASSERT_EQ(score, 340);
    const auto board = settledBoard();

    leaveThroughPause();
    ASSERT_NE(dynamic_cast<MainScene*>(runningScene()->getChildren().front()), nullptr);
    EXPECT_FALSE(engine::UserDefault::getInstance().hasUnflushedWrites());

    tapOn(findNamed(runningScene(), "classic"));
    driver.stepFrames(1);
    GameScene* resumed = classic();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(gBoard, board);
    EXPECT_EQ(gScore, score);
    EXPECT_EQ(gCurrentStage, 2);
    EXPECT_EQ(text(resumed->getScoreLabel()), "340");
    EXPECT_EQ(text(resumed->getStageLabel()), "3");
}

TEST_F(ClassicSaveTest, LeavingWithAnAdvertisementReadyShowsItFirst) {
    java.adReady = true;
    storeRun(playedBoard(), 300, 2);
    GameData::getInstance()->setLastShowAdTime(static_cast<int>(clock) - 181);
    startClassic(true);
    leaveThroughPause();
    ASSERT_NE(classic(), nullptr) << "the cover shows before the menu";
    EXPECT_TRUE(findNamed(classic(), "loadingAd")->isVisible());
    EXPECT_EQ(GameData::getInstance()->getLastShowAdTime(), static_cast<int>(clock));
    const auto before = gBoard;
    tapCell(0, 0);
    EXPECT_EQ(gBoard, before) << "the run is saved; the board takes no more taps";
    driver.stepSeconds(0.75);
    EXPECT_NE(dynamic_cast<MainScene*>(runningScene()->getChildren().front()), nullptr);
    ASSERT_FALSE(java.messages.empty());
    EXPECT_EQ(java.messages.back(), "{\"calling_method_name\":\"showScreenAd\"}");
}

TEST_F(ClassicSaveTest, ANewGameDiscardsTheSavedRun) {
    storeRun(playedBoard(), 300, 2);
    GameScene* layer = startClassic(true);
    ASSERT_TRUE(gInitedBoardSprite);
    // No screen of the game opens the confirmation; it is shown over the classic scene here.
    layer->addChild(NewGameConfirmLayer::getLayer(), 200);
    tapOn(findNamed(layer, "confirm"));
    driver.stepFrames(1);
    GameScene* fresh = classic();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, layer);
    EXPECT_FALSE(fresh->getIsResume());
    EXPECT_EQ(gCurrentStage, 0);
    EXPECT_EQ(gScore, 0);
    EXPECT_EQ(text(fresh->getStageLabel()), "1");
    EXPECT_FALSE(gInitedBoardSprite);
    EXPECT_EQ(GameData::getInstance()->getBoard(), "");
    EXPECT_FALSE(GameData::getInstance()->isGameSaved());
}

TEST_F(ClassicSaveTest, GoingToTheBackgroundMidStageKeepsTheRunForTheNextStart) {
    AppDelegate app;
    storeRun(playedBoard(), 300, 2);
    startClassic(true);
    tapCell(0, 0);
    tapCell(8, 3);
    driver.stepFrames(3);  // gems still falling
    ASSERT_FALSE(isBoardSettled());

    app.applicationDidEnterBackground();
    const std::string onDisk = copyOfStoreOnDisk();
    EXPECT_FALSE(engine::Director::getInstance().isAnimating());
    app.applicationWillEnterForeground();
    const auto board = settledBoard();

    GameScene* resumed = restartOn(onDisk);
    ASSERT_NE(resumed, nullptr);
    EXPECT_TRUE(gInitedBoardSprite);
    EXPECT_EQ(gScore, 340);
    EXPECT_EQ(gCurrentStage, 2);
    EXPECT_EQ(settledBoard(), board);
}

TEST_F(ClassicSaveTest, ClosingTheWindowMidStageKeepsTheRun) {
    AppDelegate app;
    storeRun(playedBoard(), 300, 2);
    startClassic(true);
    tapCell(0, 0);
    const auto board = settledBoard();

    app.applicationWillQuit();
    GameScene* resumed = restartOn(copyOfStoreOnDisk());
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(gScore, 320);
    EXPECT_EQ(gBoard, board);
}

TEST_F(ClassicSaveTest, ALostStageEndedWithoutWarningStartsANewRunNextTime) {
    AppDelegate app;
    storeRun(boardOf({"4012340123", "2340123401", "0023401234"}), 100, 0);
    startClassic(true);
    tapCell(0, 0);
    ASSERT_TRUE(stepUntil([] { return gIsGameOver; }));
    app.applicationDidEnterBackground();
    GameScene* restarted = restartOn(copyOfStoreOnDisk());
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(gScore, 0);
    EXPECT_EQ(gCurrentStage, 0);
    EXPECT_FALSE(gInitedBoardSprite);
}

TEST_F(ClassicSaveTest, QuittingFromTheMenuOnlyFlushesTheStore) {
    AppDelegate app;
    driver.runScene(MainScene::scene());
    driver.stepFrames(1);
    GameData::getInstance()->setScore(77);
    ASSERT_TRUE(engine::UserDefault::getInstance().hasUnflushedWrites());
    app.applicationWillQuit();
    EXPECT_FALSE(engine::UserDefault::getInstance().hasUnflushedWrites());
    EXPECT_EQ(GameData::getInstance()->getScore(), 77);
    EXPECT_FALSE(GameData::getInstance()->isGameSaved());
}

}  // namespace
