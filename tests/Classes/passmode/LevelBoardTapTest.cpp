/*
 * Checks what a tap does: it gathers the connected group of one type, removes its resting members,
 * hits the obstacles around it, hands power pieces to a blaster and may leave a new power piece in
 * the tapped cell. The tests go from the parts, findConnectedGems_ and removeCandy, to the whole,
 * tap and the TapOutcome it returns. Boards are drawn from the top row, y 8, down; rows and
 * columns that are not drawn are no part of the board. Targets belong to the board and collect
 * counts as removals are made.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "BoardPicture.h"

namespace {

using namespace passmode;
using LevelBoardTapTest = LevelBoardFixture;
using Outcome = Removal::Outcome;

// The position in the list matters: removals report the target they counted for by its index, in
// the order of these calls.
void addTarget(LevelBoard& board, int type, int required) {
    engine::RefPtr<SlotItem> item(new SlotItem(type, required));
    // The pointer already holds its own reference, so this drops the one from new and leaves the
    // board's list as the owner once the function returns.
    item->release();
    board.getTargets().push_back(item);
}

TEST_F(LevelBoardTapTest, FloodFillFindsTheFourConnectedSetOfOneTypeWhateverItsState) {
    drawBoard(board, {
                         "112222222",
                         "1a1s33333",
                         "1213.3333",
                         "121333333",
                         "333333333",
                         "333333333",
                         "333333333",
                         "333333333",
                         "333333333",
                     });
    CellList group;
    // The last argument is the type to match. State plays no part in it, so locked and sleeping
    // candies link the two halves of this group; without 1,7 the cells of column 2 would be cut
    // off.
    board.findConnectedGems_(0, 5, group, 1);
    // Down the column first, then right, left and up from each cell; the locked (1, 7) and the
    // sleeping (3, 7) belong to it.
    EXPECT_EQ(group, (CellList{cellCode(0, 5), cellCode(0, 6), cellCode(0, 7), cellCode(1, 7),
                               cellCode(2, 7), cellCode(3, 7), cellCode(2, 6), cellCode(2, 5),
                               cellCode(1, 8), cellCode(0, 8)}));
    CellList none;
    // The cell is empty although its neighbours are of the type asked for, so the start cell
    // itself has to match. The next call starts at column 9, one past the last.
    board.findConnectedGems_(4, 6, none, 3);
    EXPECT_TRUE(none.empty()) << "an empty cell starts no group";
    board.findConnectedGems_(9, 0, none, 3);
    EXPECT_TRUE(none.empty());
}

TEST_F(LevelBoardTapTest, EveryPieceHasItsRemovalValueAndOutcome) {
    // One row for each piece letter: the value of its removal, the outcome, and the letter left in
    // the cell afterwards.
    struct Case {
        char piece;
        int value;
        Outcome outcome;
        char after;
    };
    const std::vector<Case> cases = {
        {'3', 60, Outcome::Removed, '.'},   {'c', 60, Outcome::Unlocked, '3'},
        {'F', 1000, Outcome::Removed, '.'}, {'M', 1000, Outcome::Peeled, 'L'},
        {'L', 1000, Outcome::Peeled, 'K'},  {'K', 1000, Outcome::Removed, '.'},
        {'S', 500, Outcome::Peeled, '?'},   {'R', 500, Outcome::Removed, '.'},
        {'Q', 700, Outcome::Removed, '.'},  {'C', 0, Outcome::Removed, '.'},
        {'T', 0, Outcome::Removed, '.'},    {'.', 0, Outcome::Skipped, '.'},
    };
    for (const Case& c : cases) {
        // The closing zero makes the single letter a string, which draws a board of one cell at
        // 0,8.
        const char row[] = {c.piece, 0};
        drawBoard(board, {row});
        Removal removal = board.removeCandy(0, 8);
        EXPECT_EQ(removal.value, c.value) << c.piece;
        EXPECT_EQ(removal.outcome, c.outcome) << c.piece;
        // Two-layer bread has no letter of its own in the picture, so its type is read from the
        // board further down.
        if (c.after != '?') {
            EXPECT_EQ(pictureOf(board)[0][0], c.after) << c.piece;
        }
    }
    drawBoard(board, {"S"});
    // Each hit takes one layer: three become two, then one. Only the R case above, with one layer,
    // leaves the cell empty.
    board.removeCandy(0, 8);
    EXPECT_EQ(board.pieceAt(0, 8).type, kBreadTwoLayers);
    board.removeCandy(0, 8);
    EXPECT_EQ(board.pieceAt(0, 8).type, kBreadOneLayer);
    // Column -1 and row 9 lie just outside the board; they are skipped like an empty cell.
    EXPECT_EQ(board.removeCandy(-1, 0).outcome, Outcome::Skipped);
    EXPECT_EQ(board.removeCandy(0, 9).outcome, Outcome::Skipped);
}

TEST_F(LevelBoardTapTest, RemovalsCountTowardsTheFirstTargetOfTheirTypeOnlyWhenFinal) {
    drawBoard(board, {"MRa1CF", "K1"});
    addTarget(board, 1, 5);
    addTarget(board, kBlockOneLayer, 2);
    addTarget(board, kLockMarker, 1);
    addTarget(board, kBreadOneLayer, 1);
    addTarget(board, kCake, 1);
    // A second target of type 1 shows that only the first one in the list is credited. It is still
    // at 0 of 5 in the counts at the end.
    addTarget(board, 1, 5);
    const TargetList& targets = board.getTargets();

    // The three-layer block needs three calls: two peels that count for nothing, then the removal
    // that credits target 1. The K at 0,7 brings that target to 2 of 2.
    EXPECT_EQ(board.removeCandy(0, 8).targetIndex, -1) << "a peeled block does not count";
    EXPECT_EQ(board.removeCandy(0, 8).targetIndex, -1);
    EXPECT_EQ(board.removeCandy(0, 8).targetIndex, 1) << "the one-layer block counts";
    EXPECT_EQ(board.removeCandy(0, 7).targetIndex, 1);
    EXPECT_EQ(board.removeCandy(1, 8).targetIndex, -1) << "bread never counts";
    EXPECT_EQ(board.removeCandy(2, 8).targetIndex, 2) << "an opened lock counts as a lock";
    EXPECT_EQ(targets[0]->collected, 0) << "the candy under the lock does not count";
    EXPECT_EQ(board.removeCandy(3, 8).targetIndex, 0) << "the first target of the type";
    EXPECT_EQ(board.removeCandy(4, 8).targetIndex, 4);
    EXPECT_EQ(board.removeCandy(5, 8).targetIndex, -1) << "no fruit target";

    std::vector<std::pair<int, int>> counts;
    for (const auto& target : targets) {
        counts.emplace_back(target->collected, target->required);
    }
    EXPECT_EQ(counts,
              (std::vector<std::pair<int, int>>{{1, 5}, {2, 2}, {1, 1}, {0, 1}, {1, 1}, {0, 5}}));
    EXPECT_TRUE(targets[1]->isMet());
    EXPECT_FALSE(targets[0]->isMet());
    // The six are the M on its third hit, the K, the bread, the plain 1, the cake and the fruit.
    // The bread is among them although it credits no target.
    EXPECT_EQ(board.getRemovedCount(), 6) << "pieces that left the board, not peels or locks";
}

TEST_F(LevelBoardTapTest, GroupSizeDecidesScoreAndPowerPiece) {
    struct Case {
        const char* row;
        int size;
        int power;
    };
    // The sizes sit at the edges of the ranges: four leave nothing, five and seven a thunder
    // piece, eight a bomb. The score grows with the square of the size, so 2 gives 120, 5 gives
    // 750 and 8 gives 1920.
    const std::vector<Case> cases = {
        {"112", 2, 0},
        {"11112", 4, 0},
        {"111112", 5, kThunderPiece},
        {"111111122", 7, kThunderPiece},
        {"111111112", 8, kBombPiece},
    };
    for (const Case& c : cases) {
        drawBoard(board, {c.row, "333333333"});
        TapOutcome outcome = board.tap(0, 8, nullptr);
        ASSERT_TRUE(outcome.isMove()) << c.row;
        EXPECT_EQ(outcome.removedCount, c.size) << c.row;
        EXPECT_EQ(outcome.groupScore, c.size * c.size * 30) << c.row;
        EXPECT_EQ(outcome.powerPiece, c.power) << c.row;
        // A group that earns no power piece leaves the tapped cell empty, which is written as 0
        // here to match the case's power.
        EXPECT_EQ(board.hasPiece(0, 8) ? board.pieceAt(0, 8).type : 0, c.power) << c.row;
    }
    // A row holds only nine, so the tenth 1 sits below the left end. Tapping the middle shows that
    // the piece goes to the tapped cell and not to the first or last of the group.
    drawBoard(board, {"111111111", "122222222"});
    TapOutcome ten = board.tap(4, 8, nullptr);
    EXPECT_EQ(ten.removedCount, 10);
    EXPECT_EQ(ten.powerPiece, kColourPiece);
    EXPECT_EQ(board.pieceAt(4, 8).type, kColourPiece) << "the piece takes the tapped cell";
}

TEST_F(LevelBoardTapTest, ALoneCandyIsNoMoveAndChangesNothing) {
    // The 1 stands directly on a block. The block stays whole, because obstacles are hit only when
    // the tap is a move.
    drawBoard(board, {"12", "M3"});
    const auto before = pictureOf(board);
    TapOutcome outcome = board.tap(0, 8, nullptr);
    EXPECT_FALSE(outcome.isMove());
    EXPECT_EQ(pictureOf(board), before);
    EXPECT_FALSE(board.tap(4, 4, nullptr).isMove()) << "an empty cell";
}

TEST_F(LevelBoardTapTest, ATappedLockedCandyOpensAndLeavesNoPowerPiece) {
    drawBoard(board, {"a11111"});
    // Six would earn a thunder piece, but opening the lock leaves the candy in the tapped cell, so
    // there is no room for one. The opened candy still counts among the six removed.
    TapOutcome outcome = board.tap(0, 8, nullptr);
    EXPECT_EQ(outcome.removedCount, 6);
    EXPECT_EQ(outcome.powerPiece, 0);
    EXPECT_EQ(pictureOf(board)[0], "1.....   ");
}

TEST_F(LevelBoardTapTest, ObstaclesTouchingTheGroupAreHitOnceEach) {
    // The group is the square of four 1s in columns 1 and 2. The block and the bread touch it on
    // the left, the cake and the donut on the right; the fruit at the far end touches nothing and
    // stays.
    drawBoard(board, {
                         "M11C2222F",
                         "S11D22222",
                     });
    TapOutcome outcome = board.tap(1, 8, nullptr);
    EXPECT_EQ(outcome.removedCount, 4);
    std::vector<std::pair<int, Outcome>> hits;
    for (const Removal& hit : outcome.hits) {
        hits.emplace_back(hit.type, hit.outcome);
    }
    // Neighbours in order: above, right, below, left of each member in group order.
    EXPECT_EQ(hits, (std::vector<std::pair<int, Outcome>>{{kBlockThreeLayers, Outcome::Peeled},
                                                          {kCake, Outcome::Removed},
                                                          {kDonut, Outcome::Removed},
                                                          {kBreadThreeLayers, Outcome::Peeled}}));
    // Four members give 4 * 4 * 30 = 480, although a block hit is worth 1000 and a bread hit 500
    // on its own.
    EXPECT_EQ(outcome.groupScore, 480) << "hits add nothing to the group's score";
    EXPECT_EQ(pictureOf(board)[0], "L...2222F");
    EXPECT_EQ(pictureOf(board)[1], "?...22222");
    EXPECT_EQ(board.pieceAt(0, 7).type, kBreadTwoLayers);
}

TEST_F(LevelBoardTapTest, APowerPieceTouchingTheGroupIsHandedToTheBlasterOnce) {
    struct Recorder : PowerPieceBlaster {
        // Records what it is handed and refuses the thunder piece, so the test can tell pieces
        // handed over from pieces that went off.
        bool fire(int x, int y, int type) override {
            fired.push_back({x, y, type});
            return type != kThunderPiece;
        }
        std::vector<std::vector<int>> fired;
    } recorder;
    // The group is 0,8, 1,8 and 0,7. The thunder piece at 1,7 touches two of these members and is
    // still handed over only once; the 1 at 2,7 is cut off from the group.
    drawBoard(board, {
                         "11O22",
                         "1T122",
                     });
    TapOutcome outcome = board.tap(0, 8, &recorder);
    EXPECT_EQ(outcome.blastsFired, 1) << "only pieces that went off count";
    EXPECT_EQ(recorder.fired,
              (std::vector<std::vector<int>>{{2, 8, kBombPiece}, {1, 7, kThunderPiece}}));
    drawBoard(board, {"11O22"});
    EXPECT_EQ(board.tap(0, 8, nullptr).blastsFired, 0) << "no blaster: power pieces stay";
    EXPECT_EQ(board.pieceAt(2, 8).type, kBombPiece);
}

TEST_F(LevelBoardTapTest, MembersStillFallingAreSkippedAndDoNotCount) {
    drawBoard(board, {
                         "    11",
                         "1111..",
                         "222222",
                     });
    // The two 1s start to fall into row 7. They are stored there already, so the group search
    // finds them beside the resting four, but a tap cannot remove them yet.
    board.refillPass();
    ASSERT_TRUE(board.pieceAt(4, 7).isMoving() && board.pieceAt(5, 7).isMoving());
    TapOutcome outcome = board.tap(0, 7, nullptr);
    EXPECT_EQ(outcome.group.size(), 6u);
    EXPECT_EQ(outcome.removedCount, 4);
    EXPECT_EQ(outcome.groupScore, 4 * 4 * 30);
    EXPECT_EQ(outcome.powerPiece, 0) << "four removed leave no thunder piece";
    // A star in the picture stands for a piece that is still moving.
    EXPECT_EQ(pictureOf(board)[1], "....**   ");

    drawBoard(board, {
                         " 1",
                         "1.",
                         "22",
                     });
    board.refillPass();
    // The search finds two members, but the one at 1,7 is still falling. A move needs two that can
    // be removed, so nothing changes.
    EXPECT_FALSE(board.tap(0, 7, nullptr).isMove()) << "one resting member is no group";
    EXPECT_EQ(pictureOf(board)[1], "1*       ");
}

}  // namespace
