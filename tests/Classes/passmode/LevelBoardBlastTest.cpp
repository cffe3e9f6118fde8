/*
 * Checks what power pieces do to a drawn board: the cells a blast sweeps, the chains it starts,
 * the score and the order in which everything is reported. A LevelBoardBlaster is tied to a board
 * and is either handed to tap, which fires it for power pieces touching the group, or told to pop
 * at a cell directly. It changes the board at once and gathers blasts and removals in its outcome,
 * so a test reads both the outcome and the new picture. The last test needs no blaster and checks
 * the hints that tell which power piece a group would make.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "BoardPicture.h"
#include "passmode/LevelBoardBlast.h"

namespace {

using namespace passmode;
using LevelBoardBlastTest = LevelBoardFixture;
using Outcome = Removal::Outcome;

// The cells of the blasts in the order they ended.
std::vector<std::pair<int, int>> centresOf(const BlastOutcome& outcome) {
    // A blast is listed when it ends, so one set off inside another comes before the one that
    // started it. The tests compare this order exactly.
    std::vector<std::pair<int, int>> centres;
    for (const Blast& blast : outcome.blasts) {
        centres.emplace_back(blast.x, blast.y);
    }
    return centres;
}

TEST_F(LevelBoardBlastTest, AThunderPieceTouchingTheGroupClearsItsColumnButNotFruitsOrCakes) {
    drawBoard(board, {
                         "..a......",
                         "..M......",
                         "..S......",
                         "..Q......",
                         "..F......",
                         "..C......",
                         "..D......",
                         "..3......",
                         "11T4.....",
                     });
    // The outcome adds up over all pops of one blaster, so a test that wants one blast by itself
    // needs a new blaster.
    LevelBoardBlaster blaster(board);
    TapOutcome tap = board.tap(0, 0, &blaster);
    EXPECT_EQ(tap.blastsFired, 1);
    const BlastOutcome& outcome = blaster.getOutcome();
    ASSERT_EQ(outcome.blasts.size(), 1u);
    const Blast& blast = outcome.blasts[0];
    EXPECT_EQ(blast.kind, Blast::Kind::Column);
    EXPECT_EQ(blast.type, kThunderPiece);
    EXPECT_EQ(blast.value, 1000);
    EXPECT_EQ(blast.strokeColumns, std::vector<int>{2});
    EXPECT_TRUE(blast.strokeRows.empty());
    EXPECT_FALSE(blast.burst);
    EXPECT_EQ(std::string(blast.sound), "sounds/cs.wav");

    std::vector<std::pair<int, Outcome>> removals;
    // Every removal lies in column 2: the tapped pair in columns 0 and 1 is taken by the tap
    // itself and is not part of the blaster's outcome.
    for (const Removal& removal : outcome.removals) {
        EXPECT_EQ(removal.x, 2);
        removals.emplace_back(removal.y, removal.outcome);
    }
    // The centre first, then the column from the bottom.
    EXPECT_EQ(removals, (std::vector<std::pair<int, Outcome>>{{0, Outcome::Removed},
                                                              {1, Outcome::Removed},
                                                              {5, Outcome::Removed},
                                                              {6, Outcome::Peeled},
                                                              {7, Outcome::Peeled},
                                                              {8, Outcome::Unlocked}}));
    // The terms follow the removals: 1000 for the blast, 0 for the thunder piece, 60 for the
    // candy, 700 for the blocker, 500 for the bread layer, 1000 for the block layer and 60 for the
    // lock.
    EXPECT_EQ(outcome.score(), 1000 + 0 + 60 + 700 + 500 + 1000 + 60);
    const std::vector<std::string> picture = pictureOf(board);
    std::string column;
    for (const std::string& row : picture) {
        column += row[2];
    }
    // Read from the top. The '?' is the bread at row 6, now at two layers, a type the drawing has
    // no letter for, which is why its type is checked separately below.
    EXPECT_EQ(column, "1L?.FCD..") << "locks open, blocks lose one layer, fruit and cakes stay";
    EXPECT_EQ(board.pieceAt(2, 6).type, kBreadTwoLayers);
    EXPECT_EQ(picture[8], "...4.....");
}

TEST_F(LevelBoardBlastTest, APowerPieceCaughtInABlastGoesOffInTurn) {
    drawBoard(board, {
                         ".........",
                         ".........",
                         ".........",
                         "333O33333",
                         "...1.....",
                         ".........",
                         "...2.....",
                         ".........",
                         "111T.....",
                     });
    LevelBoardBlaster blaster(board);
    // The thunder piece at (3, 0) sweeps column 3 upwards and meets the bomb at (3, 5), which then
    // sweeps its own row and column.
    board.tap(0, 0, &blaster);
    const BlastOutcome& outcome = blaster.getOutcome();
    // The bomb ends before the thunder piece that set it off.
    EXPECT_EQ(centresOf(outcome), (std::vector<std::pair<int, int>>{{3, 5}, {3, 0}}));
    EXPECT_EQ(outcome.blasts[0].kind, Blast::Kind::RowAndColumn);
    EXPECT_EQ(outcome.blasts[0].strokeColumns, std::vector<int>{3});
    EXPECT_EQ(outcome.blasts[0].strokeRows, std::vector<int>{5});
    EXPECT_EQ(outcome.blasts[0].value, 1500);
    EXPECT_EQ(pictureOf(board)[3], ".........") << "the bomb's row";
    EXPECT_EQ(pictureOf(board)[4], ".........");
    // Ten candies count at 60 each: the 2 and the 1 in column 3 and the eight 3s in the bomb's
    // row. The two power pieces add only the value of their blasts, 1000 and 1500.
    EXPECT_EQ(outcome.score(), 1000 + 1500 + 60 * 10);
}

TEST_F(LevelBoardBlastTest, AColourPieceSweepsThreeColumnsAndThreeRowsInsideTheBoard) {
    const char* full = "333333333";
    drawBoard(board, {full, full, full, full, "W33333333", full, full, full, full});
    LevelBoardBlaster blaster(board);
    ASSERT_TRUE(blaster.popCS(0, 4));
    const BlastOutcome& outcome = blaster.getOutcome();
    ASSERT_EQ(outcome.blasts.size(), 1u);
    EXPECT_EQ(outcome.blasts[0].kind, Blast::Kind::Cross);
    EXPECT_EQ(outcome.blasts[0].value, 2000);
    // The stroke lists hold the centre's column and row with one on either side and are not cut at
    // the edge, so a centre in column 0 gives column -1. Code that reads them must expect a number
    // off the board, although only cells on the board are swept.
    EXPECT_EQ(outcome.blasts[0].strokeColumns, (std::vector<int>{-1, 0, 1}));
    EXPECT_EQ(outcome.blasts[0].strokeRows, (std::vector<int>{3, 4, 5}));
    const std::vector<std::string> expected = {
        "..3333333", "..3333333", "..3333333", ".........", ".........",
        ".........", "..3333333", "..3333333", "..3333333",
    };
    EXPECT_EQ(pictureOf(board), expected) << "columns 0 and 1, rows 3 to 5";
    // Columns 0 and 1 give 18 cells, and each of the three rows adds the 7 cells outside them, 39
    // in all. The colour piece is one of the 39 but earns nothing, so 38 are paid: 2000 + 60 * 38
    // = 4280.
    EXPECT_EQ(outcome.removals.size(), 18u + 3u * 7u);
    EXPECT_EQ(outcome.score(), 2000 + 60 * (18 + 3 * 7 - 1));
}

TEST_F(LevelBoardBlastTest, AColourPiecesOwnRowInItsSideColumnsRemovesPowerPiecesWithoutFiring) {
    struct Case {
        int thunderX;
        int thunderY;
        bool fires;
    };
    // (3, 4) lies where column 3's sweep crosses the colour piece's row; (3, 0) and (4, 5) are
    // ordinary cells of the sweeps.
    const std::vector<Case> cases = {{3, 4, false}, {5, 4, false}, {3, 0, true}, {4, 5, true}};
    for (const Case& c : cases) {
        drawBoard(board, {"555555555", "555555555", "555555555", "555555555", "5555W5555",
                          "555555555", "555555555", "555555555", "555555555"});
        // Replaces one candy of the drawing, so the thunder piece's place is the only thing that
        // differs between the cases.
        board.placePiece(c.thunderX, c.thunderY, kThunderPiece, kStatePlain);
        LevelBoardBlaster blaster(board);
        ASSERT_TRUE(blaster.popCS(4, 4));
        const BlastOutcome& outcome = blaster.getOutcome();
        std::vector<std::pair<int, int>> expected = {{4, 4}};
        if (c.fires) {
            // A chained blast ends before the colour piece's own, so it belongs at the front of
            // the expected list.
            expected.insert(expected.begin(), {c.thunderX, c.thunderY});
        }
        EXPECT_EQ(centresOf(outcome), expected) << c.thunderX << "," << c.thunderY;
        // The piece must leave the board in all four cases; whether it also fires is the only
        // difference. Without this check a thunder piece that was simply missed would pass for one
        // removed quietly.
        bool removed = false;
        for (const Removal& removal : outcome.removals) {
            removed = removed || (removal.x == c.thunderX && removal.y == c.thunderY &&
                                  removal.type == kThunderPiece);
        }
        EXPECT_TRUE(removed) << c.thunderX << "," << c.thunderY;
    }
}

TEST_F(LevelBoardBlastTest, EachBlastIsWorthItsValueAndEveryPieceItRemoves) {
    struct Case {
        bool (LevelBoardBlaster::*pop)(int, int);
        Blast::Kind kind;
        int value;
        int score;
        const char* sound;
        std::vector<std::string> after;
    };
    // The bomb between a fruit and a one-layer block (1000), with candies (60) beside them.
    using K = Blast::Kind;
    // The scores add the blast's value, 1000 for the block and 60 for each candy reached. The
    // column takes no candy: 1000 + 1000 = 2000. Row and column take two: 1500 + 1000 + 120 =
    // 2620. Cross and square take all six: 2000 + 1000 + 360 = 3360 and 1500 + 1000 + 360 = 2860.
    // The bomb itself earns 0.
    const std::vector<Case> cases = {
        {&LevelBoardBlaster::popS, K::Column, 1000, 2000, "sounds/cs.wav", {"3.3", "3.3", "3.3"}},
        {&LevelBoardBlaster::popHS,
         K::RowAndColumn,
         1500,
         2620,
         "sounds/cs.wav",
         {"3.3", "...", "3.3"}},
        {&LevelBoardBlaster::popCS, K::Cross, 2000, 3360, "sounds/cs.wav", {"...", "...", "..."}},
        {&LevelBoardBlaster::popBZ, K::Square, 1500, 2860, "sounds/bz.wav", {"...", "...", "..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound + std::to_string(c.value));
        drawBoard(board, {"3F3", "3O3", "3K3"});
        LevelBoardBlaster blaster(board);
        ASSERT_TRUE((blaster.*c.pop)(1, 7));
        const BlastOutcome& outcome = blaster.getOutcome();
        ASSERT_EQ(outcome.blasts.size(), 1u);
        EXPECT_EQ(outcome.blasts[0].value, c.value);
        EXPECT_EQ(outcome.blasts[0].kind, c.kind);
        // The same bomb stands at the centre for every pop, so the blast's type comes from the
        // piece there, while kind, value and sound come from the method called.
        EXPECT_EQ(outcome.blasts[0].type, kBombPiece);
        EXPECT_EQ(outcome.blasts[0].burst, c.kind == Blast::Kind::Square);
        EXPECT_EQ(std::string(outcome.blasts[0].sound), c.sound);
        EXPECT_EQ(outcome.score(), c.score);
        const std::vector<std::string> picture = pictureOf(board);
        std::vector<std::string> rows(picture.begin(), picture.begin() + 3);
        // Pictures are nine characters wide, so the cells off the board are cut away before
        // comparing with the three drawn columns.
        for (std::string& row : rows) {
            row.resize(3);
        }
        // The fruit at (1, 8) survives every blast.
        std::vector<std::string> expected = c.after;
        expected[0][1] = 'F';
        EXPECT_EQ(rows, expected);
    }
    drawBoard(board, {"3.3"});
    LevelBoardBlaster blaster(board);
    EXPECT_FALSE(blaster.popS(1, 8)) << "an empty cell is no centre";
    EXPECT_FALSE(blaster.popBZ(-1, 8));
    // A refused pop must leave no trace: no blast in the outcome and no score, both for the empty
    // cell and for column -1.
    EXPECT_FALSE(blaster.getOutcome().fired());
    EXPECT_EQ(blaster.getOutcome().score(), 0);
}

TEST_F(LevelBoardBlastTest,
       AFallingPieceIsNeverACentreSoTwoFallingThunderPiecesCannotFireEachOther) {
    drawBoard(board, {
                         "T........",
                         "T........",
                         ".........",
                         ".........",
                         ".........",
                         ".........",
                         ".........",
                         "..O......",
                         "T.3......",
                     });
    // One pass starts the two upper thunder pieces falling and already books them at rows 1 and 2,
    // above the resting one. They stay moving because nothing lands them here, which is the state
    // the pops below must cope with.
    board.refillPass();
    ASSERT_TRUE(board.pieceAt(0, 1).isMoving() && board.pieceAt(0, 2).isMoving());
    ASSERT_EQ(board.pieceAt(0, 1).type, kThunderPiece);
    ASSERT_EQ(board.pieceAt(0, 2).type, kThunderPiece);

    LevelBoardBlaster blaster(board);
    EXPECT_FALSE(blaster.popS(0, 1)) << "a falling piece does not go off";
    // The resting thunder piece below them sweeps their column; they are passed by.
    EXPECT_TRUE(blaster.popS(0, 0));
    // The bomb's row reaches a falling thunder piece too.
    EXPECT_TRUE(blaster.popHS(2, 1));
    // Both pops went through the same blaster, so its outcome lists the two centres in call order.
    // A falling thunder piece swept by either would have added a third.
    EXPECT_EQ(centresOf(blaster.getOutcome()), (std::vector<std::pair<int, int>>{{0, 0}, {2, 1}}));
    EXPECT_EQ(board.pieceAt(0, 1).type, kThunderPiece);
    EXPECT_EQ(board.pieceAt(0, 2).type, kThunderPiece);
    EXPECT_TRUE(board.pieceAt(0, 1).isMoving());
    EXPECT_FALSE(board.hasPiece(2, 0)) << "the bomb's column";
}

TEST_F(LevelBoardBlastTest, ABoardOfPowerPiecesSetOffByOneTapFiresEachPieceOnce) {
    drawBoard(board, {
                         "TOWTOWTOW",
                         "OWTOWTOWT",
                         "WTOWTOWTO",
                         "TOWTOWTOW",
                         "OWTOWTOWT",
                         "WTOWTOWTO",
                         "TOWTOWTOW",
                         "OWTOWTOWT",
                         "11TOWTOWT",
                     });
    LevelBoardBlaster blaster(board);
    TapOutcome tap = board.tap(0, 0, &blaster);
    EXPECT_EQ(tap.blastsFired, 1) << "the one touching piece; the rest go off in its chain";
    const BlastOutcome& outcome = blaster.getOutcome();
    std::vector<int> fired(kBoardCells, 0);
    for (const Blast& blast : outcome.blasts) {
        fired[cellCode(blast.x, blast.y)] += 1;
    }
    int firedOnce = 0;
    // With no count above 1, the sum equals the number of different pieces that fired.
    for (int count : fired) {
        EXPECT_LE(count, 1);
        firedOnce += count;
    }
    // Every power piece but the ones standing where a colour piece's side columns cross its
    // row, which are removed without going off.
    EXPECT_GT(firedOnce, 60);
    // The 81 cells less the tapped pair leave 79. A cell reached by several sweeps must still be
    // reported only once.
    EXPECT_EQ(outcome.removals.size(), 79u) << "every piece but the tapped pair leaves once";
    for (const std::string& row : pictureOf(board)) {
        EXPECT_EQ(row, ".........");
    }
}

TEST_F(LevelBoardBlastTest, PowerHintsShowThePieceEachGroupWouldMake) {
    // Groups join across rows and sideways. The 2s are four, four and the one at (5, 6), nine in
    // all; the 3s are five in each of two rows, ten with the locked one. The thunder piece in the
    // row of 4s cuts off the 4 at (8, 5), which is left alone with no hint.
    drawBoard(board, {
                         "111112222",
                         "333c32222",
                         "333332666",
                         "4444444T4",
                         "555555555",
                         "5........",
                         "666666..6",
                         "6666.....",
                     });
    const std::array<int, kBoardCells> hints = board.powerHints();
    auto hintAt = [&hints](int x, int y) { return hints[cellCode(x, y)]; };
    EXPECT_EQ(hintAt(0, 8), kThunderPiece) << "five of type 1";
    EXPECT_EQ(hintAt(5, 8), kBombPiece) << "nine of type 2";
    EXPECT_EQ(hintAt(5, 6), kBombPiece);
    EXPECT_EQ(hintAt(3, 7), kColourPiece) << "a locked candy belongs to its group of ten";
    EXPECT_EQ(hintAt(0, 6), kColourPiece);
    EXPECT_EQ(hintAt(6, 6), 0) << "three of type 6 make nothing";
    EXPECT_EQ(hintAt(0, 5), kThunderPiece) << "seven of type 4";
    EXPECT_EQ(hintAt(8, 5), 0);
    EXPECT_EQ(hintAt(7, 5), 0) << "a power piece shows none";
    EXPECT_EQ(hintAt(0, 4), kColourPiece) << "ten of type 5";
    EXPECT_EQ(hintAt(0, 2), kColourPiece) << "ten of type 6";
    EXPECT_EQ(hintAt(8, 2), 0);
    // kKeepHint is a different answer from 0: 0 says that the piece there has no hint, kKeepHint
    // that there is no piece to set one on.
    EXPECT_EQ(hintAt(4, 3), LevelBoard::kKeepHint) << "an empty cell";
    EXPECT_EQ(hintAt(0, 0), LevelBoard::kKeepHint) << "off the board";
}

}  // namespace
