/*
 * Checks the win dialog's timed stars, its labels, the coins paid for a share and the ways out of
 * it. The level and its best score go into the record before the dialog is built; a test that
 * expects stars also fills the level table before that. Share results are sent through
 * ShareCallback::notifyAll instead of a button, and the payment is read back from the record, the
 * dialog and the level screen below.
 */
#include "LevelDialogTest.h"
#include "ShareCallback.h"
#include "engine/particles/ParticleSystem.h"
#include "passmode/GameWinLayer.h"

namespace {

using passmode::GameWinLayer;

class GameWinLayerTest : public LevelDialogTest {
protected:
    // The win dialog over a level scene, as the level scene opens it once the record is updated.
    GameWinLayer* openAfterWinning(int level, int bestScore) {
        record()->setCurrentLevel(level);
        record()->setLevelMaxScore(level, bestScore);
        level_ = LevelScreen::create();
        return openOver(level_, GameWinLayer::getLayer(0), 200);
    }

    // The three star nodes are there from the start but hidden, so visibility is counted, not
    // presence.
    int starsShown(GameWinLayer* dialog) {
        int shown = 0;
        for (const char* name : {"star0", "star1", "star2"}) {
            shown += findNamed(dialog, name)->isVisible() ? 1 : 0;
        }
        return shown;
    }

    // Counts over the whole list of played effects, so the number grows through a case and does
    // not show which step added a star.
    int starSoundsHeard() {
        int heard = 0;
        for (const std::string& file : audio().effectsPlayed()) {
            heard += file == "sounds/star.wav" ? 1 : 0;
        }
        return heard;
    }

    int sparklesIn(GameWinLayer* dialog) {
        int sparkles = 0;
        for (engine::Node* child : findNamed(dialog, "starLayer")->getChildren()) {
            sparkles += dynamic_cast<engine::ParticleSystem*>(child) != nullptr ? 1 : 0;
        }
        return sparkles;
    }

    // Not an owner: `opened` holds the screen, so this is good only until that list is cleared, by
    // startAgain for example. The next openAfterWinning replaces it.
    LevelScreen* level_ = nullptr;
};

TEST_F(GameWinLayerTest, TheStarsOfTheStoredBestAppearOneAfterAnother) {
    struct Case {
        const char* name;
        int best;
        int stars;
    };
    const Case cases[] = {
        {"below one star", 99, 0},
        {"one star", 100, 1},
        {"two stars", 250, 2},
        {"three stars", 300, 3},
        {"an earlier best above this run's score keeps its stars", 1000, 3},
    };
    for (const Case& c : cases) {
        // Rows 0 to 9 take in level 7, and they must be in place before the dialog opens.
        useLevelTable(10, 100, 200, 300);
        GameWinLayer* dialog = openAfterWinning(7, c.best);
        EXPECT_EQ(starsShown(dialog), 0) << c.name;
        // The k-th star comes 0.3 s after the one before it, the first 0.3 s after the opening.
        for (int step = 1; step <= 3; ++step) {
            driver.stepSeconds(0.3);
            // With a best of 250 the steps expect 1, 2 and 2: the count stops at the stars earned.
            EXPECT_EQ(starsShown(dialog), std::min(step, c.stars)) << c.name << " at " << step;
            EXPECT_EQ(starSoundsHeard(), std::min(step, c.stars)) << c.name << " at " << step;
        }
        // Must come before the two-second step: 0.9 s after the opening even the first star's
        // sparkle, 0.6 s old, is still there.
        EXPECT_EQ(sparklesIn(dialog), c.stars) << c.name;
        driver.stepSeconds(2);
        EXPECT_EQ(starsShown(dialog), c.stars) << c.name;
        EXPECT_EQ(sparklesIn(dialog), 0) << c.name << ": the sparkles remove themselves";
        startAgain();
    }
}

TEST_F(GameWinLayerTest, ShowsTheLevelItsBestScoreAndTheBalance) {
    useLevelTable(10, 100, 200, 300);
    record()->setCoinsCount(12);
    GameWinLayer* dialog = openAfterWinning(7, 250);
    EXPECT_EQ(findNamedAs<engine::Label>(dialog, "title")->getString(), "Level 7 cleared!");
    EXPECT_EQ(findNamedAs<engine::Label>(dialog, "score")->getString(), "Best score: 250");
    EXPECT_EQ(findNamedAs<engine::Label>(dialog, "coins")->getString(), "12");
}

TEST_F(GameWinLayerTest, ALevelWithoutItsRowInTheTableShowsNoStars) {
    // SetUp emptied the table and no rows are added here, so even 5000 points must earn nothing
    // rather than count as above every star score.
    GameWinLayer* dialog = openAfterWinning(7, 5000);
    driver.stepSeconds(1.5);
    EXPECT_EQ(starsShown(dialog), 0);
    EXPECT_EQ(starSoundsHeard(), 0);
}

TEST_F(GameWinLayerTest, ASuccessfulSharePaysThreeCoinsOncePerLevel) {
    record()->setCoinsCount(10);
    GameWinLayer* dialog = openAfterWinning(9, 0);
    ShareCallback::notifyAll(404, "weibo");
    ShareCallback::notifyAll(0, "weibo");
    EXPECT_EQ(record()->getCoinsCount(), 10) << "only a success pays";
    EXPECT_FALSE(record()->isLevelShared(9));

    ShareCallback::notifyAll(200, "weibo");
    EXPECT_EQ(record()->getCoinsCount(), 13);
    EXPECT_TRUE(record()->isLevelShared(9));
    EXPECT_EQ(level_->coinsShown, 13) << "the level's coin label shows it at once";
    EXPECT_EQ(findNamedAs<engine::Label>(dialog, "coins")->getString(), "13");

    ShareCallback::notifyAll(200, "wechat");
    EXPECT_EQ(record()->getCoinsCount(), 13) << "a second share of the level pays nothing";

    // Another level's win pays again.
    record()->setCurrentLevel(10);
    // The dialog is still the one opened at level 9. The share pays because the level is taken
    // from the record when the result arrives: 13 + 3 = 16.
    ShareCallback::notifyAll(200, "weibo");
    EXPECT_EQ(record()->getCoinsCount(), 16);
}

TEST_F(GameWinLayerTest, OnceTheDialogIsGoneASharePaysNothing) {
    record()->setCoinsCount(10);
    GameWinLayer* dialog = openAfterWinning(9, 0);
    press(dialog, "map");
    EXPECT_EQ(screenAfterAFrame(), "level map");
    // The fixture's references would keep the dialog alive after it left the screen. They are
    // dropped, and a frame is run, before the share result is sent.
    opened.clear();
    driver.stepFrames(1);
    ShareCallback::notifyAll(200, "weibo");
    EXPECT_EQ(record()->getCoinsCount(), 10);
    EXPECT_FALSE(record()->isLevelShared(9));
}

TEST_F(GameWinLayerTest, NextLevelPlaysItWhenThereIsALifeForItAndTheMapOtherwise) {
    struct Case {
        const char* name;
        // `maxLevel` is the record as the level scene leaves it after the win. With no lives, 5 of
        // 6 leads to the highest opened level and is refused, while 3 of 6 leads to level 4, below
        // it, and plays.
        int won, maxLevel, lives;
        const char* screen;
        int currentAfter;
    };
    const Case cases[] = {
        {"the newly opened level", 5, 6, 3, "level 6", 6},
        {"the newly opened level with no life left", 5, 6, 0, "level map", 5},
        {"an older level costs no life", 3, 6, 0, "level 4", 4},
        {"past the last level", 200, 201, 3, "level map", 201},
    };
    for (const Case& c : cases) {
        record()->setMaxLevel(c.maxLevel);
        record()->setLifeCount(c.lives);
        GameWinLayer* dialog = openAfterWinning(c.won, 0);
        press(dialog, "nextLevel");
        EXPECT_EQ(screenAfterAFrame(), c.screen) << c.name;
        EXPECT_EQ(record()->getCurrentLevel(), c.currentAfter) << c.name;
        EXPECT_EQ(record()->getMaxLevel(), c.maxLevel)
            << c.name << ": only the level scene opens levels";
        // The event is "next" even in the cases where the press ends on the map.
        EXPECT_EQ(eventTypes("game_win_click"), std::vector<std::string>{"next"}) << c.name;
        EXPECT_EQ(clicksHeard(), 1) << c.name;
        startAgain();
    }
}

TEST_F(GameWinLayerTest, ReplayPlaysTheSameLevelAndTheMapButtonLeaves) {
    GameWinLayer* dialog = openAfterWinning(12, 0);
    press(dialog, "replay");
    EXPECT_EQ(screenAfterAFrame(), "level 12");
    EXPECT_EQ(eventTypes("game_win_click"), std::vector<std::string>{"replay"});

    startAgain();
    dialog = openAfterWinning(12, 0);
    press(dialog, "map");
    // The pointer can still be asked after the dialog has left, because `opened` keeps a reference
    // to it.
    EXPECT_EQ(dialog->getParent(), nullptr) << "it leaves its parent first";
    EXPECT_EQ(screenAfterAFrame(), "level map");
    EXPECT_EQ(record()->getCurrentLevel(), 12);
    EXPECT_TRUE(eventTypes("game_win_click").empty());
}

}  // namespace
