/*
 * Covers ordinary play: which taps are accepted, what a group scores, when a life is spent, which
 * power pieces appear, and how the labels, stars, slots and progress bar follow. A group of n
 * candies scores n * n * 30. Boards start without matches apart from the pairs or groups drawn in,
 * so the outcome of the first tap is known; after a refill a test has to search for its next
 * group.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSceneTest.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/ProgressTimer.h"
#include "passmode/CandyTypes.h"

namespace {

using passmode::Candy;
using passmode::GameScene;
using LevelScenePlayTest = LevelSceneTest;

// The score pop-up label of a cell.
engine::Label* popUpAt(GameScene* scene, int x, int y) {
    // The tag runs column first: (3, 4) is 31. Cell numbers elsewhere run row first, where 31
    // would be (4, 3), so the two must not be mixed. A missing child gives null.
    return dynamic_cast<engine::Label*>(scene->getScoreLayer()->getChildByTag(x * 9 + y));
}

TEST_F(LevelScenePlayTest, ATapClearsAGroupScoresItAndRefillsTheBoard) {
    record()->setMaxLevel(1);
    // Read before the level starts, because its first accepted tap takes the life.
    const int livesBefore = record()->getLifeCount();
    // A target out of reach keeps the level in play (met targets start the bonus).
    LevelRow row;
    row.target = "1,99";
    GameScene* scene = playLevel(row, boardOf(quietBoard({{3, 4, '2'}, {4, 4, '2'}})));
    ASSERT_NE(scene, nullptr);
    // Kept only to compare addresses later; the piece leaves the board with the tap, so it must
    // not be used after that.
    Candy* tapped = scene->candyAt(3, 4);
    tapCell(3, 4);
    EXPECT_EQ(scene->getScore(), 120);
    EXPECT_EQ(text(scene->getScoreLabel()), "120");
    EXPECT_EQ(scene->getMovesLeft(), 19);
    EXPECT_EQ(text(scene->getMovesLabel()), "19");
    EXPECT_EQ(effectCount("sounds/syms.wav"), 1);
    EXPECT_EQ(record()->getLifeCount(), livesBefore - 1) << "the first move on the highest level";
    EXPECT_TRUE(scene->isLevelStarted());
    engine::Label* popUp = popUpAt(scene, 3, 4);
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(popUp->isVisible());
    EXPECT_EQ(popUp->getString(), "120");
    EXPECT_NE(scene->candyAt(3, 4), tapped) << "the cell is refilled from above at once";
    EXPECT_TRUE(scene->candyAt(3, 4)->isFalling());

    ASSERT_TRUE(settle());
    EXPECT_EQ(scene->getMovesEnded(), 1);
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            ASSERT_NE(scene->candyAt(x, y), nullptr) << x << "," << y;
            // Exact positions are compared, so a piece that stops slightly off its cell fails the
            // test.
            EXPECT_EQ(scene->candyAt(x, y)->getPosition(), scene->xyToBoxPos(x, y));
            EXPECT_FALSE(scene->candyAt(x, y)->isFalling());
        }
    }
    EXPECT_EQ(effectCount("sounds/tap-0.wav"), 1) << "one landing sound for the move";
    // The label is hidden rather than removed, which is why the pointer taken earlier can still be
    // asked.
    driver.stepSeconds(1.1);
    EXPECT_FALSE(popUp->isVisible()) << "the pop-up fades and hides after a second";

    // The second move spends no life.
    const int lives = record()->getLifeCount();
    // The refill decides what the board looks like now, so a group is searched for. The cell
    // number splits into column (% 9) and row (/ 9), which needs it to be 0 or more.
    const int cell = harness::largestLevelGroupCell();
    ASSERT_GE(cell, 0);
    tapCell(cell % 9, cell / 9);
    EXPECT_EQ(record()->getLifeCount(), lives);
    EXPECT_EQ(scene->getMovesLeft(), 18);
}

TEST_F(LevelScenePlayTest, ALoneCandyIsRefusedWithoutSpendingAMove) {
    GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard()));
    ASSERT_NE(scene, nullptr);
    tapCell(4, 4);
    EXPECT_EQ(effectCount("sounds/swap_error.wav"), 1);
    EXPECT_EQ(scene->getMovesLeft(), 20);
    EXPECT_EQ(scene->getScore(), 0);
    // A refused tap does not start the level either, and it is the start that costs a life.
    EXPECT_FALSE(scene->isLevelStarted());
}

// Level 2 is played with level 3 already open, so the first move costs a move but no life.
TEST_F(LevelScenePlayTest, AnOlderLevelCostsNoLife) {
    record()->setMaxLevel(3);
    const int lives = record()->getLifeCount();
    GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard({{0, 0, '1'}, {1, 0, '1'}})), 2);
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    EXPECT_EQ(scene->getMovesLeft(), 19);
    EXPECT_EQ(record()->getLifeCount(), lives);
}

TEST_F(LevelScenePlayTest, LargeGroupsLeaveTheirPowerPieceInTheTappedCell) {
    struct Case {
        int size;
        int power;
    };
    // Four is just below the first power piece. The others score 5 * 5 * 30 = 750, 8 * 8 * 30 =
    // 1920 and 10 * 10 * 30 = 3000.
    for (const Case& c : {Case{4, 0}, Case{5, passmode::kThunderPiece},
                          Case{8, passmode::kBombPiece}, Case{10, passmode::kColourPiece}}) {
        std::vector<Cell> group;
        for (int i = 0; i < c.size; ++i) {
            // Fills row 0 from the left and goes on in row 1: the tenth candy lands at (0, 1),
            // still touching the group.
            group.push_back({i % 9, i / 9, '3'});
        }
        GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard(group)));
        ASSERT_NE(scene, nullptr);
        tapCell(0, 0);
        EXPECT_EQ(scene->getScore(), c.size * c.size * 30) << c.size;
        Candy* inCell = scene->candyAt(0, 0);
        ASSERT_NE(inCell, nullptr);
        if (c.power != 0) {
            EXPECT_EQ(inCell->getType(), c.power) << c.size;
            EXPECT_FALSE(inCell->isFalling()) << "it rests in the tapped cell";
        } else {
            // The cell holds an ordinary refill here, whose colour is not fixed, so the test only
            // rules out the smallest power piece.
            EXPECT_NE(inCell->getType(), passmode::kThunderPiece) << c.size;
        }
        // The pop-up of a group of 3s uses the digits of 3.
        EXPECT_EQ(popUpAt(scene, 0, 0)->getCharMapTexture(),
                  engine::TextureCache::getInstance().getTextureForKey("share/score3.png"));
    }
}

TEST_F(LevelScenePlayTest, ATouchJustLeftOfOrBelowTheBoardTakesTheEdgeCell) {
    GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard({{0, 0, '1'}, {0, 1, '1'}})));
    ASSERT_NE(scene, nullptr);
    const float cell = 35 * scene->getBottomLayer()->getScale();
    // The cell's centre minus half a cell each way gives the board's lower left corner on the
    // screen, with the scale of the layer included.
    const engine::Vec2 corner = harness::levelCellPoint(0, 0) - engine::Vec2(cell / 2, cell / 2);
    // Up to a cell outside, the division truncates towards zero.
    driver.tap(corner + engine::Vec2(-cell * 0.9f, cell * 0.5f));
    EXPECT_EQ(scene->getMovesLeft(), 19) << "column 0";
    ASSERT_TRUE(settle());
    // Below column 4, clear of the pause button in the bar under the board.
    GameScene* again = playLevel(LevelRow(), boardOf(quietBoard({{4, 0, '1'}, {5, 0, '1'}})));
    // 4.5 cells to the right is the middle of column 4, and -0.9 cells down truncates to row 0.
    driver.tap(corner + engine::Vec2(cell * 4.5f, -cell * 0.9f));
    EXPECT_EQ(again->getMovesLeft(), 19) << "row 0";
}

TEST_F(LevelScenePlayTest, TheHudFollowsTheScoreStarsAndTargets) {
    LevelRow row;
    row.onestar = 100;
    row.twostar = 200;
    row.threestar = 250;
    // One candy of type 2 and two of type 4 are needed. The pair of 2s leaves the second slot
    // open, so the level stays in play.
    row.target = "2,1,4,2";
    GameScene* scene = playLevel(row, boardOf(quietBoard({{0, 0, '2'}, {1, 0, '2'}})));
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    EXPECT_EQ(scene->getScore(), 120);
    // The bar is full at 250 * 1.2 = 300 points, so 120 points fill 40 percent.
    EXPECT_FLOAT_EQ(scene->getProgressBar()->getPercentage(), 120 * 100 / 300.0f)
        << "full at 1.2 times the three-star score";
    engine::Layer* stars = scene->getStarsLayer();
    // A star is lit when it shows the shared star02 frame; comparing the frame pointers is enough.
    auto lit = [stars](int star) {
        auto* sprite = dynamic_cast<engine::Sprite*>(stars->getChildByTag(star));
        return sprite->getSpriteFrame() ==
               engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
                   "passmode_images/star02.png");
    };
    EXPECT_TRUE(lit(0));
    EXPECT_FALSE(lit(1));
    EXPECT_EQ(slotText(0), "2/1") << "counts pass the required number";
    EXPECT_EQ(slotText(1), "0/2");
    // The collected candies fly to their slot above the board.
    int flying = 0;
    for (engine::Node* child : scene->getScoreLayer()->getChildren()) {
        flying += dynamic_cast<Candy*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(flying, 2);
    driver.stepSeconds(2);
    for (engine::Node* child : scene->getScoreLayer()->getChildren()) {
        EXPECT_EQ(dynamic_cast<Candy*>(child), nullptr) << "flights end at their slot";
    }

    // Adding 200 directly brings the score to 320. That passes the third star at 250, and the bar,
    // which would stand at about 107 percent, stops at 100.
    scene->showScore(4, 4, passmode::kBlockOneLayer, 200);
    EXPECT_EQ(popUpAt(scene, 4, 4)->getCharMapTexture(),
              engine::TextureCache::getInstance().getTextureForKey("share/score6.png"))
        << "obstacles, fruits and power pieces use the sixth digits";
    EXPECT_TRUE(lit(2)) << "320 points pass the three-star score";
    EXPECT_FLOAT_EQ(scene->getProgressBar()->getPercentage(), 100);
}

TEST_F(LevelScenePlayTest, TheLowMovesGlowComesOnceFromFiveMovesDown) {
    LevelRow row;
    row.move = 7;
    std::vector<Cell> pairs;
    // The pairs stand upright in every second column, so clearing one does not disturb the rest
    // and the taps need no settling between them.
    for (int x = 0; x < 9; x += 2) {
        pairs.push_back({x, 0, '1'});
        pairs.push_back({x, 1, '1'});
    }
    GameScene* scene = playLevel(row, boardOf(quietBoard(pairs)));
    ASSERT_NE(scene, nullptr);
    // The glow is a child of the moves label with tag 1, so counting those children shows whether
    // a second one was added.
    auto glows = [scene] {
        int count = 0;
        for (engine::Node* child : scene->getMovesLabel()->getChildren()) {
            count += child->getTag() == 1 ? 1 : 0;
        }
        return count;
    };
    tapCell(0, 0);
    EXPECT_EQ(glows(), 0) << "six left";
    tapCell(2, 0);
    EXPECT_EQ(glows(), 1) << "five left";
    // This tap goes from five moves left to four, which must not add another glow.
    tapCell(4, 0);
    EXPECT_EQ(glows(), 1) << "still one glow";
}

}  // namespace
