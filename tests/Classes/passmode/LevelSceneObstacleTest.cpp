/*
 * Draws blocks, cakes, bread and fruit beside prepared pairs and checks how a cleared pair affects
 * them, what reaches the target slots, and which landing sounds are heard. Pieces that count are
 * looked for in the score layer, where they fly to their slots. Drawings list rows from the top,
 * so string 4 is row 4 and string 8 is row 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSceneTest.h"
#include "passmode/CandyTypes.h"

namespace {

using passmode::Candy;
using passmode::GameScene;
using LevelSceneObstacleTest = LevelSceneTest;

// Counts the pieces of one type in flight. The score layer also holds the pop-up labels, so the
// cast skips children that are not candies.
int flyingPieces(GameScene* scene, int type) {
    int count = 0;
    for (engine::Node* child : scene->getScoreLayer()->getChildren()) {
        auto* piece = dynamic_cast<Candy*>(child);
        count += piece != nullptr && piece->getType() == type ? 1 : 0;
    }
    return count;
}

TEST_F(LevelSceneObstacleTest, ABlockLosesALayerPerTouchingGroupAndCountsWhenItGoes) {
    LevelRow row;
    // The 0 is no real requirement: the number needed is taken from the blocks on the map, here
    // one.
    row.target = "1007,0";
    // A three-layer block at (2, 4) with a pair on its left, one on its right and one above.
    LevelMapDrawing drawing = boardOf(
        quietBoard({{0, 4, '1'}, {1, 4, '1'}, {3, 4, '3'}, {4, 4, '3'}, {2, 5, '4'}, {2, 6, '4'}}));
    drawing.block = {"", "", "", "", "  M"};
    GameScene* scene = playLevel(row, drawing);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(slotText(0), "0/1") << "one layered block on the map";
    Candy* block = scene->candyAt(2, 4);
    ASSERT_EQ(block->getType(), passmode::kBlockThreeLayers);
    tapCell(0, 4);
    EXPECT_EQ(block->getType(), passmode::kBlockTwoLayers);
    EXPECT_EQ(scene->getScore(), 120) << "a hit adds nothing to the group's score";
    ASSERT_TRUE(settle());
    tapCell(3, 4);
    EXPECT_EQ(block->getType(), passmode::kBlockOneLayer);
    EXPECT_EQ(slotText(0), "0/1") << "peeling a layer counts nothing";
    ASSERT_TRUE(settle());
    tapCell(2, 5);
    // The pointer is only compared here, because the block has left its cell and a refill stands
    // there.
    EXPECT_NE(scene->candyAt(2, 4), block) << "the last layer went";
    EXPECT_EQ(slotText(0), "1/1");
    EXPECT_EQ(flyingPieces(scene, passmode::kBlockOneLayer), 1) << "it flies to its slot";
}

TEST_F(LevelSceneObstacleTest, CakesCountWhenHitAndBreadNeverCounts) {
    LevelRow row;
    row.target = "1301,1,1021,1";
    LevelMapDrawing drawing = boardOf(quietBoard({{0, 4, '1'}, {1, 4, '1'}}));
    // One-layer bread above the pair's left candy, a cake right of its right one.
    drawing.block = {"", "", "", "R", "  C"};
    GameScene* scene = playLevel(row, drawing);
    ASSERT_NE(scene, nullptr);
    tapCell(0, 4);
    EXPECT_EQ(slotText(0), "1/1");
    EXPECT_EQ(slotText(1), "0/1") << "bread goes but counts for nothing";
    // Two candies, the bread and the cake make four, so bread counts as removed even though its
    // slot stays at 0.
    EXPECT_EQ(scene->getBoard().getRemovedCount(), 4);
    EXPECT_EQ(flyingPieces(scene, passmode::kCake), 1);
}

TEST_F(LevelSceneObstacleTest, AFruitThatLandsOnAnExitIsCollectedAndTheLandingSoundPlaysAgain) {
    LevelRow row;
    row.target = "1101,1";
    LevelMapDrawing drawing = boardOf(quietBoard({{0, 0, '2'}, {0, 1, '2'}}));
    // The exit is drawn in the last string, which puts it at (0, 0), under the pair and the fruit
    // at (0, 2).
    drawing.start = {"PPPPPPPPP", "", "", "", "", "", "", "", "E"};
    drawing.block = {"", "", "", "", "", "", "F"};
    GameScene* scene = playLevel(row, drawing);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->candyAt(0, 2)->getType(), passmode::kFruitFirst);
    // Clearing the two 2s drops the fruit two rows, onto the exit.
    tapCell(0, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(slotText(0), "1/1");
    EXPECT_EQ(effectCount("sounds/xr_down.wav"), 1);
    // The landings after the collection run with the next combo, so the sound comes again.
    EXPECT_GE(effectCount("sounds/tap-0.wav"), 2);
    // The score is the pair's 120 alone; collecting the fruit adds nothing.
    EXPECT_EQ(scene->getScore(), 120);
    EXPECT_NE(scene->candyAt(0, 0)->getType(), passmode::kFruitFirst);
}

TEST_F(LevelSceneObstacleTest, TwoTapsInOneFallHearOneLandingSound) {
    GameScene* scene = playLevel(
        LevelRow(), boardOf(quietBoard({{0, 0, '1'}, {1, 0, '1'}, {6, 0, '2'}, {7, 0, '2'}})));
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    // Two frames are too few for the first fall to end, so the second tap joins it. Both taps cost
    // a move, 20 to 18, but the board comes to rest once.
    driver.stepFrames(2);
    tapCell(6, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(scene->getMovesLeft(), 18);
    EXPECT_EQ(effectCount("sounds/tap-0.wav"), 1);
    EXPECT_EQ(scene->getMovesEnded(), 1) << "their falls end as one";
}

}  // namespace
