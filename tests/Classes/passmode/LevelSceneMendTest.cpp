/*
 * Checks the moments at which a move is counted and a level is judged: taps during a fall, moves
 * that shift nothing, groups with members in the air, and a finger held on a piece that
 * disappears. The boards are drawn so that a wrongly accepted tap would change the score or the
 * moves left, which are what the tests read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSceneTest.h"
#include "passmode/CandyTypes.h"

namespace {

using passmode::GameScene;
using LevelSceneMendTest = LevelSceneTest;

// The second pair, at (4, 4), is bait: a tap accepted there would add another 120 points. It is
// tried once during the fall and once after the judgement.
TEST_F(LevelSceneMendTest, TheLastMoveIsCountedAtItsTapAndNoMoveFollowsIt) {
    LevelRow row;
    row.move = 1;
    GameScene* scene =
        playLevel(row, boardOf(quietBoard({{0, 0, '1'}, {1, 0, '1'}, {4, 4, '2'}, {5, 4, '2'}})));
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    EXPECT_EQ(scene->getMovesLeft(), 0) << "counted at the tap, before the refill";
    EXPECT_FALSE(scene->isFinished()) << "judged once the board is still";
    // A tap while the last move's pieces still fall starts nothing.
    tapCell(4, 4);
    EXPECT_EQ(scene->getScore(), 120);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(scene->isFinished());
    tapCell(4, 4);
    EXPECT_EQ(scene->getScore(), 120) << "no free move at 0 moves left";
    EXPECT_EQ(scene->getStepsUsed(), 1);
}

TEST_F(LevelSceneMendTest, AMoveThatLeavesNothingToRefillIsCountedToo) {
    LevelRow row;
    row.move = 1;
    LevelMapDrawing drawing = boardOf(quietBoard({{0, 0, '1'}, {1, 0, '1'}}));
    // Rows are drawn from the top down, so the ninth string is row 0 and locks both candies of the
    // pair.
    drawing.ice = {"", "", "", "", "", "", "", "", "II"};
    GameScene* scene = playLevel(row, drawing);
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    // Both candies only lost their locks: the board never moved, the move ended at once.
    EXPECT_EQ(scene->candyAt(0, 0)->getState(), passmode::kStatePlain);
    // Opening locks is a full move: it scores 120 and uses up the single move, though no candy
    // leaves the board.
    EXPECT_EQ(scene->getMovesLeft(), 0);
    EXPECT_EQ(scene->getMovesEnded(), 1);
    EXPECT_TRUE(scene->isFinished());
    tapCell(0, 0);
    EXPECT_EQ(scene->getScore(), 120) << "the now plain pair is not a free move";
}

TEST_F(LevelSceneMendTest, AGroupWithFallingMembersCountsOnlyThoseItRemoves) {
    // Tapping the 4s drops the 1s above them next to the resting pair of 1s on the right.
    GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard({{0, 2, '1'},
                                                                 {1, 2, '1'},
                                                                 {0, 1, '4'},
                                                                 {1, 1, '4'},
                                                                 {2, 1, '1'},
                                                                 {3, 1, '1'},
                                                                 {0, 0, '3'},
                                                                 {1, 0, '3'}})));
    ASSERT_NE(scene, nullptr);
    // The 1s drop from row 2 to row 1, which then reads 1 1 1 1 from column 0 to column 3.
    tapCell(0, 1);
    ASSERT_TRUE(scene->candyAt(0, 1)->isFalling());
    // One frame keeps the left two in the air; after settling, all four would rest and be removed
    // together.
    driver.stepFrames(1);
    tapCell(2, 1);
    // Each tap removes two, worth 2 * 2 * 30 = 120. A group counted as four would have added 480.
    EXPECT_EQ(scene->getScore(), 120 + 120) << "two removed, not the group's four";
    EXPECT_EQ(scene->getMovesLeft(), 18);
    EXPECT_EQ(scene->candyAt(0, 1)->getType(), 1) << "the falling members stay";
    EXPECT_TRUE(scene->candyAt(0, 1)->isFalling());
    ASSERT_TRUE(settle());
}

TEST_F(LevelSceneMendTest, AFingerOnAPieceThatLeftTheBoardTouchesNothing) {
    GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard({{2, 1, '1'}, {3, 1, '1'}})));
    ASSERT_NE(scene, nullptr);
    const engine::Vec2 held = harness::levelCellPoint(2, 1);
    driver.press(held, 0);
    // A second finger clears the pair, the first one's piece with it.
    driver.tap(harness::levelCellPoint(3, 1), 1);
    EXPECT_EQ(scene->getMovesLeft(), 19);
    // The first finger stays down while the board moves on, so its release comes long after the
    // piece it pressed has gone.
    driver.stepFrames(30);
    driver.release(held, 0);
    EXPECT_EQ(scene->getMovesLeft(), 19) << "the freed piece starts no move";
    EXPECT_EQ(scene->getScore(), 120);
    ASSERT_TRUE(settle());
}

}  // namespace
