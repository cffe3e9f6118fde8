/*
 * Checks how the blocker spreads over the board and when the level's targets count as met. One
 * spreadQkl call turns at most one neighbouring candy into a blocker and returns its cell code, or
 * -1 when there is nothing to take, so the tests read the order of spreading from successive
 * calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardPicture.h"

namespace {

using namespace passmode;
using LevelBoardSpreadTest = LevelBoardFixture;

// Spreads until nothing more is taken; the cells taken, in turn.
std::vector<int> spreadAll(LevelBoard& board) {
    std::vector<int> taken;
    // The cap of 81, one for each cell of the nine by nine board, ends the loop even if the spread
    // never reports -1.
    for (int cell = board.spreadQkl(); cell >= 0 && taken.size() < 81; cell = board.spreadQkl()) {
        taken.push_back(cell);
    }
    return taken;
}

TEST_F(LevelBoardSpreadTest, ABlockerTakesItsNeighboursAboveRightBelowLeftOneACall) {
    // The corners are empty, so the new blockers have no candy beside them and the order seen is
    // that of the middle blocker at 1,7 alone.
    drawBoard(board, {
                         ".1.",
                         "2Q3",
                         ".4.",
                     });
    EXPECT_EQ(spreadAll(board),
              (std::vector<int>{cellCode(1, 8), cellCode(2, 7), cellCode(1, 6), cellCode(0, 7)}));
    EXPECT_EQ(pictureOf(board)[0], ".Q.      ");
    EXPECT_EQ(pictureOf(board)[1], "QQQ      ");
    EXPECT_EQ(pictureOf(board)[2], ".Q.      ");
}

TEST_F(LevelBoardSpreadTest, OnlyOneCandyIsTakenOnTheWholeBoardAndTheLeftColumnsGoFirst) {
    // Both blockers could spread: the one at 1,0 to the candy above or to its right, the one at
    // 5,8 to either side. One call takes only 1,1.
    drawBoard(board, {
                         "....1Q1..",
                         ".........",
                         ".........",
                         ".........",
                         ".........",
                         ".........",
                         ".........",
                         ".2.......",
                         ".Q2......",
                     });
    EXPECT_EQ(board.spreadQkl(), cellCode(1, 1)) << "column 1 is scanned before column 5";
    EXPECT_EQ(pictureOf(board)[0], "....1Q1..") << "the other blocker waits";
    EXPECT_EQ(pictureOf(board)[8], ".Q2......");
}

TEST_F(LevelBoardSpreadTest, LockedSleepingPowerFruitAndObstaclesAreNeverTaken) {
    // The blocker at 1,7 has a locked candy above, a power piece below and a fruit on its left;
    // the one at 3,7 has a block, a cake and a donut. The sleeping candy lies between the two.
    drawBoard(board, {
                         ".a.K.",
                         "FQsQC",
                         ".T.D.",
                         "..L..",
                     });
    const auto before = pictureOf(board);
    EXPECT_EQ(board.spreadQkl(), -1);
    EXPECT_EQ(pictureOf(board), before);
    // Only the state changes the answer: the same cell is refused asleep and taken when plain.
    board.setPieceType(2, 7, 1, kStatePlain);
    EXPECT_EQ(board.spreadQkl(), cellCode(2, 7)) << "once awake, the candy is taken";
}

TEST_F(LevelBoardSpreadTest, TheGenericPiece1032SpreadsTheBlockerToo) {
    drawBoard(board, {"..", ".3"});
    board.placePiece(0, 7, 1032, kStatePlain);
    EXPECT_EQ(board.spreadQkl(), cellCode(1, 7));
    EXPECT_EQ(board.pieceAt(1, 7).type, kQklBlocker);
    EXPECT_EQ(board.pieceAt(0, 7).type, 1032) << "the spreader stays what it is";
}

TEST_F(LevelBoardSpreadTest, TargetsAreAllMetOnlyWhenEachIsAndAlwaysWithoutTargets) {
    drawBoard(board, {"11..Q", "..K"});
    EXPECT_TRUE(board.allTargetsMet()) << "a level without targets";
    auto add = [this](int type, int required) {
        engine::RefPtr<SlotItem> item(new SlotItem(type, required));
        item->release();
        board.getTargets().push_back(item);
    };
    add(1, 2);
    add(kBlockOneLayer, 1);
    // Nothing is required here, so this target is met from the start and cannot hold the others
    // back.
    add(kQklBlocker, 0);
    EXPECT_FALSE(board.allTargetsMet());
    // The pair of 1s meets the first target. The block at 2,7 touches neither of them, so the tap
    // leaves it standing.
    board.tap(0, 8, nullptr);
    EXPECT_FALSE(board.allTargetsMet()) << "the block still stands";
    EXPECT_EQ(board.removeCandy(4, 8).targetIndex, -1) << "a blocker never counts";
    EXPECT_FALSE(board.allTargetsMet());
    EXPECT_EQ(board.removeCandy(2, 7).targetIndex, 1);
    EXPECT_TRUE(board.allTargetsMet());
}

}  // namespace
