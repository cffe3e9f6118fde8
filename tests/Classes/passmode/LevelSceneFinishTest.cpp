/*
 * Plays short levels to their end and checks what the judgement leaves behind: the stored record,
 * the analytics events, the music, the banner and the dialog after it. The record is written
 * first, because the highest level reached decides whether the first move costs a life. Then a
 * level is started, a cell is tapped and the board settles before results are read. Banners and
 * dialogs replace one another in simulated time, so the order of taps and time steps matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LevelFinishTest.h"
#include "engine/director/Director.h"
#include "passmode/GameBackLayer.h"
#include "passmode/GameFailLayer.h"
#include "passmode/GameWinLayer.h"
#include "passmode/LevelLayer.h"

// How a level ends: the last move decides it, the records, the banner and the dialogs after it.
namespace {

using passmode::GameBackLayer;
using passmode::GameFailLayer;
using passmode::GameScene;
using passmode::GameWinLayer;

// One winning move is played under three different records. The group of four scores 4 * 4 * 30 =
// 480, and the record keeps the larger of that and the old best: 0 becomes 480, while 900 stays.
TEST_F(LevelSceneFinishTest, TheLastMoveMeetingTheTargetsWinsAndWritesTheRecord) {
    struct Case {
        const char* what;
        int maxLevel;
        int lives;
        int oldBest;
        int maxLevelAfter;
        int livesAfter;
        int bestAfter;
    };
    // The level played is 1. When 1 is also the highest level, the first move takes a life, 6 to
    // 5, and the win gives it back and opens level 2. When the highest level is 3, no life is
    // taken, so 4 stays 4.
    const std::vector<Case> cases = {
        {"the newest level: its life comes back and the next level opens", 1, 6, 0, 2, 6, 480},
        {"an older level: lives and the highest level stay", 3, 4, 0, 3, 4, 480},
        {"a better old score stays", 3, 4, 900, 3, 4, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record()->setMaxLevel(c.maxLevel);
        record()->setLifeCount(c.lives);
        record()->setLevelMaxScore(1, c.oldBest);
        // Events pile up over the loop. Without this, a later case could read what an earlier one
        // sent.
        analytics.clearRecordedEvents();
        GameScene* scene = playLevel(oneMoveRow(), fourOnes());
        ASSERT_NE(scene, nullptr);
        tapCell(0, 0);
        ASSERT_TRUE(settle());
        EXPECT_EQ(scene->getMovesLeft(), 0);
        EXPECT_TRUE(scene->isFinished());
        EXPECT_EQ(record()->getMaxLevel(), c.maxLevelAfter);
        EXPECT_EQ(record()->getLifeCount(), c.livesAfter);
        EXPECT_EQ(record()->getLevelMaxScore(1), c.bestAfter);
        // The whole map is compared, so a missing or an extra parameter fails the test just as a
        // wrong value does.
        EXPECT_EQ(eventParameters("game_finish_score_1"), (Parameters{{"<sent>", "yes"},
                                                                      {"__ct__", "480"},
                                                                      {"succ", "true"},
                                                                      {"step", "1"},
                                                                      {"prop", "0"},
                                                                      {"star", "3"}}));
        EXPECT_EQ(sent("game_finish_fail"), 0);
        EXPECT_EQ(audio().getBackgroundMusicFile(), "sounds/Cartoon_Win.wav");
        EXPECT_FALSE(audio().isBackgroundMusicLooping());

        // The banner drops in, holds above the middle, leaves, and the win dialog follows.
        const engine::Size window = engine::Director::getInstance().getWinSize();
        engine::Sprite* banner = bannerShowing(scene, "images/bg_stage_pass.png");
        ASSERT_NE(banner, nullptr);
        EXPECT_GT(banner->getPositionY(), window.height);
        // At 1.2 s the drop is over and the hold still runs, so the position can be compared
        // exactly.
        driver.stepSeconds(1.2);
        EXPECT_FLOAT_EQ(banner->getPositionY(), window.height / 2 + 80);
        EXPECT_FLOAT_EQ(banner->getPositionX(), window.width / 2);
        EXPECT_EQ(banner->getChildren().size(), 1U) << "the words on it";
        EXPECT_EQ(dialogOver<GameWinLayer>(scene), nullptr);
        // 1.2 s are already spent, so this stops 0.1 s after the banner's full time, when the
        // dialog must have taken its place.
        driver.stepSeconds(kBannerSeconds - 1.2 + 0.1);
        EXPECT_EQ(bannerShowing(scene, "images/bg_stage_pass.png"), nullptr);
        GameWinLayer* win = dialogOver<GameWinLayer>(scene);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->getLocalZOrder(), GameScene::kDialogZOrder);
        EXPECT_EQ(dialogOver<GameFailLayer>(scene), nullptr);
    }
}

// Both levels are lost by one candy: the target asks for five of type 1 and the single move
// collects four. Level 4 goes straight to the fail banner and its dialog. At level 5 the offer of
// more moves comes first and holds both back.
TEST_F(LevelSceneFinishTest, MovesRunningOutOfferMovesFromLevelFiveAndFailAtOnceBefore) {
    for (int level : {4, 5}) {
        SCOPED_TRACE(level);
        record()->setMaxLevel(level);
        record()->setLifeCount(6);
        analytics.clearRecordedEvents();
        GameScene* scene = playLevel(oneMoveRow("1,5"), fourOnes(), level);
        ASSERT_NE(scene, nullptr);
        tapCell(0, 0);
        ASSERT_TRUE(settle());
        EXPECT_TRUE(scene->isFinished());
        EXPECT_EQ(record()->getLifeCount(), 5) << "a lost level keeps the life it took";
        EXPECT_EQ(record()->getMaxLevel(), level);
        EXPECT_EQ(record()->getLevelMaxScore(level), 0) << "a loss stores no score";
        EXPECT_EQ(eventParameters(formatted("game_finish_score_%d", level))["succ"], "false");
        EXPECT_EQ(eventParameters("game_finish_fail"),
                  (Parameters{{"<sent>", "yes"}, {"level", formatted("%d", level)}}));
        // Both lookups come before more time is stepped, since the branches check what stands
        // there right at the judgement.
        auto* offer = dialogOver<GameBackLayer>(scene);
        engine::Sprite* banner = bannerShowing(scene, "images/bg_stage_fail.png");
        if (level == 4) {
            EXPECT_EQ(offer, nullptr);
            ASSERT_NE(banner, nullptr);
            EXPECT_EQ(audio().getBackgroundMusicFile(), "sounds/disappointment.wav");
            driver.stepSeconds(1.2);
            const engine::Size window = engine::Director::getInstance().getWinSize();
            EXPECT_FLOAT_EQ(banner->getPositionY(), window.height / 2 + 20);
            driver.stepSeconds(kBannerSeconds - 1.2 + 0.1);
            ASSERT_NE(dialogOver<GameFailLayer>(scene), nullptr);
            EXPECT_EQ(dialogOver<GameFailLayer>(scene)->getLocalZOrder(), GameScene::kDialogZOrder);
        } else {
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(offer->getLocalZOrder(), GameScene::kDialogZOrder) << "over the pieces";
            EXPECT_EQ(banner, nullptr) << "the offer comes first";
            // The level's own music plays on under the offer; at level 4 the losing tune has
            // already replaced it by this point.
            EXPECT_EQ(audio().getBackgroundMusicFile(), "sounds/bg2.mp3");
            // This waits longer than a fail banner takes, so a dialog started by a timer would
            // have appeared by now.
            driver.stepSeconds(kBannerSeconds + 0.1);
            EXPECT_EQ(dialogOver<GameFailLayer>(scene), nullptr) << "nothing ends it meanwhile";
        }
    }
}

// Giving up releases the loss that the offer held back: first the fail banner, then the dialog.
TEST_F(LevelSceneFinishTest, TheDeclinedOfferEndsInTheFailDialogAndItsMapButtonLeaves) {
    record()->setMaxLevel(5);
    GameScene* scene = playLevel(oneMoveRow("1,5"), fourOnes(), 5);
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    ASSERT_TRUE(settle());
    GameBackLayer* offer = dialogOver<GameBackLayer>(scene);
    ASSERT_NE(offer, nullptr);
    tapOn(findNamed(offer, "giveUp"));
    EXPECT_EQ(dialogOver<GameBackLayer>(scene), nullptr);
    EXPECT_EQ(eventParameters("add_five_step")["type"], "cancel");
    EXPECT_NE(bannerShowing(scene, "images/bg_stage_fail.png"), nullptr);
    driver.stepSeconds(kBannerSeconds + 0.5);
    GameFailLayer* fail = dialogOver<GameFailLayer>(scene);
    ASSERT_NE(fail, nullptr);
    // The result was sent when the moves ran out, before the offer was answered, so declining must
    // not send it again.
    EXPECT_EQ(sent("game_finish_score_5"), 1) << "the level was judged once";
    tapOn(findNamed(fail, "map"));
    // The change of scene gets two frames to take effect before the running scene is read.
    driver.stepFrames(2);
    EXPECT_EQ(level_(), nullptr);
    EXPECT_NE(dialogOver<passmode::LevelLayer>(runningScene()), nullptr);
    EXPECT_EQ(record()->getMaxLevel(), 5);
    // The test sets no coins, so 10 is the amount the record starts with here.
    EXPECT_EQ(record()->getCoinsCount(), 10) << "nothing charged";
}

TEST_F(LevelSceneFinishTest, FiveMovesBoughtTakeTheLevelBackIntoPlayUntilItIsWon) {
    record()->setMaxLevel(5);
    record()->setCoinsCount(10);
    // Every new candy is of type 1, so each refill leaves a group of four on the top row.
    candies.assign(200, 0);
    // The target is six of type 1. The first move takes four, which loses the level and brings the
    // offer; another four make eight and meet it.
    GameScene* scene = playLevel(oneMoveRow("1,6"), fourOnes(), 5);
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    ASSERT_TRUE(settle());
    GameBackLayer* offer = dialogOver<GameBackLayer>(scene);
    ASSERT_NE(offer, nullptr);
    tapOn(findNamed(offer, "continue"));
    EXPECT_EQ(dialogOver<GameBackLayer>(scene), nullptr);
    // Five moves cost 3 coins, so 10 becomes 7. They are added to a count that stood at 0.
    EXPECT_EQ(record()->getCoinsCount(), 7);
    EXPECT_EQ(scene->getMovesLeft(), 5);
    EXPECT_EQ(text(scene->getMovesLabel()), "5");
    EXPECT_FALSE(scene->isFinished());
    EXPECT_EQ(eventParameters("add_five_step")["type"], "confirm_yes");

    // The bound is the number of moves bought, but the loop stops once the level is finished,
    // which one more group of four achieves. The type check proves that the tap will hit the
    // refilled ones.
    for (int move = 0; move < 5 && !scene->isFinished(); ++move) {
        ASSERT_EQ(scene->candyAt(0, 8)->getType(), 1);
        tapCell(0, 8);
        ASSERT_TRUE(settle());
    }
    // The moves left once the target is met go in the bonus before the win.
    GameWinLayer* win = waitForDialog<GameWinLayer>(12);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(scene->getMovesLeft(), 0);
    EXPECT_EQ(dialogOver<GameFailLayer>(scene), nullptr);
    EXPECT_EQ(record()->getMaxLevel(), 6);
    EXPECT_EQ(record()->getLifeCount(), 6) << "the life the first move took is back";
    EXPECT_EQ(record()->getLevelMaxScore(5), scene->getScore());
    // The first move, the one that met the target, and one award of the bonus: the four awards
    // drawn stand in one column, and the first bomb's chain takes the other three.
    EXPECT_EQ(eventParameters("game_finish_score_5")["step"], "3");
    EXPECT_EQ(sent("game_finish_score_5"), 2) << "the offer's loss, then the win";
}

// A target of 99 is out of reach of these six moves, so the level runs dry twice. The 3 coins are
// exactly the price of one purchase.
TEST_F(LevelSceneFinishTest, BoughtMovesThatRunOutOfferMovesAgainAndTheMapButtonLeaves) {
    record()->setMaxLevel(5);
    record()->setCoinsCount(3);
    candies.assign(200, 0);
    GameScene* scene = playLevel(oneMoveRow("1,99"), fourOnes(), 5);
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    ASSERT_TRUE(settle());
    tapOn(findNamed(dialogOver<GameBackLayer>(scene), "continue"));
    EXPECT_EQ(record()->getCoinsCount(), 0);
    for (int move = 0; move < 5; ++move) {
        tapCell(0, 8);
        ASSERT_TRUE(settle());
    }
    // The coins are at 0 by now, so the offer does not depend on being able to pay for it.
    GameBackLayer* again = dialogOver<GameBackLayer>(scene);
    ASSERT_NE(again, nullptr) << "the offer comes again";
    // This button leaves for the map directly, while "giveUp" goes through the fail banner and
    // dialog first.
    tapOn(findNamed(again, "close"));
    driver.stepFrames(2);
    EXPECT_EQ(level_(), nullptr);
    EXPECT_NE(dialogOver<passmode::LevelLayer>(runningScene()), nullptr);
    EXPECT_EQ(record()->getMaxLevel(), 5);
    // The life taken by the first move stays lost, and the purchase did not cost a second one.
    EXPECT_EQ(record()->getLifeCount(), 5);
}

}  // namespace
