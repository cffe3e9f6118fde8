/*
 * Checks what happens on the board once a move is over: the blocker spreading to a neighbouring
 * candy and the test for all targets being met. Each spreadQkl call turns at most one plain candy
 * into a blocker and returns its cell, or -1 when there is none to take. Targets are counted up by
 * tap and removeCandy, and allTargetsMet only compares the counts, so the tests remove pieces
 * first and ask afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardPicture.h"

namespace {

using namespace passmode;
using LevelBoardMoveEndTest = LevelBoardFixture;

// Spreads until nothing more is taken; the cells taken, in turn.
std::vector<int> spreadAll(LevelBoard& board) {
    std::vector<int> taken;
    // The bound of 81, one for each cell, ends the loop even if a faulty spread kept returning
    // cells.
    for (int cell = board.spreadQkl(); cell >= 0 && taken.size() < 81; cell = board.spreadQkl()) {
        taken.push_back(cell);
    }
    return taken;
}

TEST_F(LevelBoardMoveEndTest, ABlockerTakesItsNeighboursAboveRightBelowLeftOneACall) {
    drawBoard(board, {
                         ".1.",
                         "2Q3",
                         ".4.",
                     });
    // The corners are empty, so the new blockers find nothing of their own and all four candies go
    // in the order of the first blocker's sides.
    EXPECT_EQ(spreadAll(board),
              (std::vector<int>{cellCode(1, 8), cellCode(2, 7), cellCode(1, 6), cellCode(0, 7)}));
    EXPECT_EQ(pictureOf(board)[0], ".Q.      ");
    EXPECT_EQ(pictureOf(board)[1], "QQQ      ");
    EXPECT_EQ(pictureOf(board)[2], ".Q.      ");
}

TEST_F(LevelBoardMoveEndTest, OnlyOneCandyIsTakenOnTheWholeBoardAndTheLeftColumnsGoFirst) {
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

TEST_F(LevelBoardMoveEndTest, LockedSleepingPowerFruitAndObstaclesAreNeverTaken) {
    drawBoard(board, {
                         ".a.K.",
                         "FQsQC",
                         ".T.D.",
                         "..L..",
                     });
    const auto before = pictureOf(board);
    EXPECT_EQ(board.spreadQkl(), -1);
    EXPECT_EQ(pictureOf(board), before);
    // The cell lies between the two blockers, so it had been in reach all along; only its sleeping
    // state kept it from being taken.
    board.setPieceType(2, 7, 1, kStatePlain);
    EXPECT_EQ(board.spreadQkl(), cellCode(2, 7)) << "once awake, the candy is taken";
}

TEST_F(LevelBoardMoveEndTest, TheGenericPiece1032SpreadsTheBlockerToo) {
    drawBoard(board, {"..", ".3"});
    // The drawing has no letter for 1032, so the piece is placed by hand.
    board.placePiece(0, 7, 1032, kStatePlain);
    EXPECT_EQ(board.spreadQkl(), cellCode(1, 7));
    EXPECT_EQ(board.pieceAt(1, 7).type, kQklBlocker);
    EXPECT_EQ(board.pieceAt(0, 7).type, 1032) << "the spreader stays what it is";
}

TEST_F(LevelBoardMoveEndTest, TargetsAreAllMetOnlyWhenEachIsAndAlwaysWithoutTargets) {
    drawBoard(board, {"11..Q", "..K"});
    EXPECT_TRUE(board.allTargetsMet()) << "a level without targets";
    auto add = [this](int type, int required) {
        engine::RefPtr<SlotItem> item(new SlotItem(type, required));
        // The RefPtr holds its own reference, so the one that came with new is given back here;
        // otherwise the item would leak.
        item->release();
        board.getTargets().push_back(item);
    };
    add(1, 2);
    add(kBlockOneLayer, 1);
    // Nothing is required of this target, so it is met from the start and cannot hold the level
    // up, even though removing a blocker counts for nothing.
    add(kQklBlocker, 0);
    EXPECT_FALSE(board.allTargetsMet());
    // The tap removes both 1s and meets the first target. The block at (2, 7) touches neither of
    // them and keeps its layer.
    board.tap(0, 8, nullptr);
    EXPECT_FALSE(board.allTargetsMet()) << "the block still stands";
    EXPECT_EQ(board.removeCandy(4, 8).targetIndex, -1) << "a blocker never counts";
    EXPECT_FALSE(board.allTargetsMet());
    // The index is the target's place in the list, and the block was added second.
    EXPECT_EQ(board.removeCandy(2, 7).targetIndex, 1);
    EXPECT_TRUE(board.allTargetsMet());
}

TEST_F(LevelBoardMoveEndTest, EachKindOfTargetCountsOnlyTheRemovalThatFinishesItsPiece) {
    struct Case {
        int target;
        char piece;
        bool counts;
    };
    // A block or bread of several layers only loses one, so its target stays at 0. Removing a
    // locked candy only opens the lock: that counts for kLockMarker, but not for candy type 1,
    // since the candy is still there.
    const std::vector<Case> cases = {
        {kThunderPiece, 'T', true},
        {kBombPiece, 'O', true},
        {kColourPiece, 'W', true},
        {kDonut, 'D', true},
        {kBlockTwoLayers, 'L', false},
        {kBlockThreeLayers, 'M', false},
        {kBreadThreeLayers, 'S', false},
        {kQklBlocker, 'Q', false},
        {1, 'a', false},
        {kLockMarker, 'a', true},
    };
    for (const Case& c : cases) {
        const char row[] = {c.piece, '\0'};
        drawBoard(board, {row});
        // Leaves the new target as the only one, so a counted removal must report index 0.
        board.getTargets().clear();
        engine::RefPtr<SlotItem> target(new SlotItem(c.target, 1));
        target->release();
        board.getTargets().push_back(target);
        const Removal removal = board.removeCandy(0, 8);
        EXPECT_EQ(removal.targetIndex, c.counts ? 0 : -1) << c.target << " " << c.piece;
        EXPECT_EQ(target->collected, c.counts ? 1 : 0) << c.target << " " << c.piece;
    }
}

}  // namespace
