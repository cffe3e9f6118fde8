#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSceneTest.h"
#include "engine/director/Director.h"
#include "passmode/CandyTypes.h"
#include "passmode/GameFailLayer.h"
#include "passmode/GameWinLayer.h"

// The idle hint, the no-match banner and the reshuffle, and the loss after five searches.
namespace {

using passmode::Candy;
using passmode::GameScene;
using LevelSceneHintTest = LevelSceneTest;

constexpr int kHintTag = 101;

bool blinks(const Candy* piece) {
    return piece != nullptr && piece->getActionByTag(kHintTag) != nullptr;
}

// A board without a single candy: every cell a one-layer block.
LevelMapDrawing deadBoard() {
    LevelMapDrawing drawing;
    drawing.title = fullBoard();
    drawing.start = {"PPPPPPPPP"};
    drawing.block = std::vector<std::string>(9, "KKKKKKKKK");
    return drawing;
}

TEST_F(LevelSceneHintTest, TheFirstPairBlinksAfterFiveSecondsEverySixUntilATap) {
    GameScene* scene = playLevel(
        LevelRow(), boardOf(quietBoard({{0, 8, '1'}, {1, 8, '1'}, {3, 4, '2'}, {4, 4, '2'}})));
    ASSERT_NE(scene, nullptr);
    Candy* first = scene->candyAt(0, 8);
    Candy* second = scene->candyAt(1, 8);
    EXPECT_TRUE(blinks(first));
    EXPECT_TRUE(blinks(second));
    EXPECT_FALSE(blinks(scene->candyAt(3, 4))) << "only the first group found";
    struct Moment {
        double at;  // seconds after the search
        int lowest;
        int highest;
    };
    // 5 s still, 0.5 s fading out, 0.5 s fading in, again.
    const std::vector<Moment> moments = {{4.9, 255, 255},  {5.25, 100, 160}, {5.5, 0, 10},
                                         {5.95, 230, 255}, {10.9, 255, 255}, {11.25, 100, 160},
                                         {11.5, 0, 10}};
    double now = 0;
    for (const Moment& moment : moments) {
        driver.stepSeconds(moment.at - now);
        now = moment.at;
        EXPECT_GE(first->getOpacity(), moment.lowest) << moment.at;
        EXPECT_LE(first->getOpacity(), moment.highest) << moment.at;
        EXPECT_EQ(second->getOpacity(), first->getOpacity()) << moment.at;
        EXPECT_EQ(scene->candyAt(3, 4)->getOpacity(), 255) << moment.at;
    }
    // Faded out, the pair comes back at a tap elsewhere, and the board stops blinking.
    tapCell(3, 4);
    EXPECT_EQ(scene->getMovesLeft(), 19);
    EXPECT_FALSE(blinks(first));
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(second->getOpacity(), 255);
    // The next search comes with the end of the move.
    ASSERT_TRUE(settle());
    int blinking = 0;
    for (int cell = 0; cell < passmode::kBoardCells; ++cell) {
        blinking += blinks(scene->candyAt(cell % 9, cell / 9)) ? 1 : 0;
    }
    EXPECT_GE(blinking, 2);
}

TEST_F(LevelSceneHintTest, ALockedPairIsAMoveThatOnlyOpensTheLocks) {
    LevelMapDrawing drawing = boardOf(quietBoard({{4, 4, '3'}, {5, 4, '3'}}));
    drawing.ice = {"", "", "", "", "    II   "};
    GameScene* scene = playLevel(LevelRow(), drawing);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->getBannerLayer()->getChildren().empty()) << "no no-match banner";
    EXPECT_TRUE(blinks(scene->candyAt(4, 4)));
    EXPECT_TRUE(blinks(scene->candyAt(5, 4)));
    tapCell(4, 4);
    EXPECT_EQ(scene->candyAt(4, 4)->getState(), passmode::kStatePlain);
    EXPECT_EQ(scene->candyAt(5, 4)->getState(), passmode::kStatePlain);
    EXPECT_EQ(scene->getMovesLeft(), 19);
    EXPECT_EQ(scene->getMovesEnded(), 1) << "nothing to refill: the move ends at once";
    EXPECT_TRUE(blinks(scene->candyAt(4, 4))) << "the opened pair is the next hint";
}

TEST_F(LevelSceneHintTest, ADeadBoardShowsTheBannerThenReshufflesOnlyPlainCandies) {
    // No two neighbours match; among the candies lie a locked one, a sleeping one, a thunder
    // piece, a fruit and a block.
    LevelMapDrawing drawing = boardOf(quietBoard({{1, 1, 'H'}, {2, 2, 's'}}));
    drawing.ice = {"", "", "", "", "", "", "", "   I"};
    drawing.block = {"", "", "", "", "", "", "", "", "     F K"};
    candies.assign(81, 0);  // each recoloured candy takes the first type it may
    GameScene* scene = playLevel(LevelRow(), drawing);
    ASSERT_NE(scene, nullptr);
    const engine::Size window = engine::Director::getInstance().getWinSize();
    ASSERT_EQ(scene->getBannerLayer()->getChildren().size(), 1U);
    engine::Sprite* banner = bannerShowing(scene, "text/text_no_match.png");
    ASSERT_NE(banner, nullptr);
    EXPECT_FLOAT_EQ(banner->getPositionX(), window.width / 2);
    EXPECT_GT(banner->getPositionY(), window.height) << "it starts above the window";
    driver.stepSeconds(0.55);
    EXPECT_FLOAT_EQ(banner->getPositionY(), window.height / 2);
    driver.stepSeconds(0.9);
    EXPECT_FLOAT_EQ(banner->getPositionY(), window.height / 2) << "held a second";
    EXPECT_EQ(scene->candyAt(0, 0)->getType(), 5) << "not reshuffled yet";
    driver.stepSeconds(0.6);
    EXPECT_TRUE(scene->getBannerLayer()->getChildren().empty());

    EXPECT_EQ(scene->candyAt(1, 1)->getType(), passmode::kThunderPiece);
    EXPECT_EQ(scene->candyAt(2, 2)->getType(), 4);
    EXPECT_EQ(scene->candyAt(2, 2)->getState(), passmode::kStateSleeping);
    EXPECT_EQ(scene->candyAt(3, 1)->getState(), passmode::kStateLocked);
    EXPECT_EQ(scene->candyAt(3, 1)->getType(), 5) << "a locked candy keeps its colour";
    EXPECT_EQ(scene->candyAt(5, 0)->getType(), passmode::kFruitFirst);
    EXPECT_EQ(scene->candyAt(7, 0)->getType(), passmode::kBlockOneLayer);
    EXPECT_EQ(scene->candyAt(0, 0)->getType(), 1) << "plain candies take the level's colours";
    EXPECT_EQ(scene->getBoard().pieceAt(0, 0).type, 1);
    EXPECT_TRUE(blinks(scene->candyAt(0, 0))) << "the reshuffled board's hint";
    EXPECT_EQ(scene->getNoMoveRetries(), 0);
}

TEST_F(LevelSceneHintTest, TheFifthFailedSearchEndsTheLevelWonOnlyWhenItsTargetsAreMet) {
    struct Case {
        const char* target;
        const char* banner;
        int maxLevelAfter;
    };
    const std::vector<Case> cases = {
        // The block target takes the map's 81 blocks: unmet, the level is lost.
        {"1007,0", "images/bg_stage_fail.png", 1},
        // Nothing left to collect: the level is won, though no move was ever possible.
        {"1,0", "images/bg_stage_pass.png", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        record()->setMaxLevel(1);
        LevelRow row;
        row.target = c.target;
        GameScene* scene = playLevel(row, deadBoard());
        ASSERT_NE(scene, nullptr);
        // Four banners of 2 s, each followed by a reshuffle that changes nothing.
        driver.stepSeconds(7.9);
        EXPECT_EQ(scene->getNoMoveRetries(), 4);
        EXPECT_FALSE(scene->isFinished());
        driver.stepSeconds(0.2);
        EXPECT_EQ(scene->getNoMoveRetries(), 5);
        EXPECT_TRUE(scene->isFinished());
        EXPECT_NE(bannerShowing(scene, c.banner), nullptr);
        EXPECT_EQ(record()->getMaxLevel(), c.maxLevelAfter);
        driver.stepSeconds(3.1);
        const bool won = c.maxLevelAfter > 1;
        EXPECT_EQ(dialogOver<passmode::GameWinLayer>(scene) != nullptr, won);
        EXPECT_EQ(dialogOver<passmode::GameFailLayer>(scene) != nullptr, !won);
    }
}

}  // namespace
