/*
 * Carries out the blasts of power pieces and records what they did. Each `pop…` call goes through
 * `goOff`, which removes the centre piece and sweeps the cells in its reach; `popChain` handles
 * each swept piece and calls `fire` again for a power piece, so chains run as nested calls. All of
 * them add to the same `outcome`, which `score` sums up.
 */
#include "passmode/LevelBoardBlast.h"

#include "passmode/CandyTypes.h"

namespace passmode {

namespace {

constexpr int kThunderValue = 1000;
constexpr int kBombValue = 1500;
constexpr int kColourValue = 2000;
constexpr const char* kStrokeSound = "sounds/cs.wav";
constexpr const char* kBurstSound = "sounds/bz.wav";

// What a blast of that kind at (x, y) shows, before it goes off.
Blast describeBlast(Blast::Kind kind, int x, int y, int type) {
    Blast blast;
    blast.kind = kind;
    blast.x = x;
    blast.y = y;
    blast.type = type;
    blast.sound = kStrokeSound;
    switch (kind) {
        case Blast::Kind::Column:
            blast.value = kThunderValue;
            blast.strokeColumns = {x};
            break;
        case Blast::Kind::RowAndColumn:
            blast.value = kBombValue;
            blast.strokeColumns = {x};
            blast.strokeRows = {y};
            break;
        case Blast::Kind::Cross:
            blast.value = kColourValue;
            // Not clipped to the board: at x = 0 the columns are −1, 0 and 1. The sweep itself
            // skips lines outside, because `isSwept` finds no piece there.
            blast.strokeColumns = {x - 1, x, x + 1};
            blast.strokeRows = {y - 1, y, y + 1};
            break;
        case Blast::Kind::Square:
            blast.value = kBombValue;
            blast.burst = true;
            blast.sound = kBurstSound;
            break;
    }
    return blast;
}

}  // namespace

// A column blast that sets off a row-and-column blast adds 1000 + 1500, plus the value of each
// recorded removal, the centres' own included.
int BlastOutcome::score() const {
    int total = 0;
    for (const Blast& blast : blasts) {
        total += blast.value;
    }
    for (const Removal& removal : removals) {
        total += removal.value;
    }
    return total;
}

// Never leads to `popBZ`, so a bomb caught in a chain clears its row and column even when a square
// blast reached it.
bool LevelBoardBlaster::fire(int x, int y, int type) {
    switch (type) {
        case kThunderPiece:
            return popS(x, y);
        case kBombPiece:
            return popHS(x, y);
        case kColourPiece:
            return popCS(x, y);
        default:
            return false;
    }
}

bool LevelBoardBlaster::popS(int x, int y) {
    return goOff(Blast::Kind::Column, x, y);
}

bool LevelBoardBlaster::popHS(int x, int y) {
    return goOff(Blast::Kind::RowAndColumn, x, y);
}

bool LevelBoardBlaster::popCS(int x, int y) {
    return goOff(Blast::Kind::Cross, x, y);
}

bool LevelBoardBlaster::popBZ(int x, int y) {
    return goOff(Blast::Kind::Square, x, y);
}

bool LevelBoardBlaster::goOff(Blast::Kind kind, int x, int y) {
    if (!board.isBlastCentre(x, y)) {
        return false;
    }
    // The type has to be read before `removeShown` changes the cell.
    const Blast blast = describeBlast(kind, x, y, board.pieceAt(x, y).type);
    // The piece leaves before its reach is swept, so nothing in the reach sets it off again.
    removeShown(x, y);
    switch (kind) {
        case Blast::Kind::Column:
            strikeColumn(x, y);
            break;
        case Blast::Kind::RowAndColumn:
            strikeColumn(x, y);
            // `strikeRow` takes the row first and then the column, so the coordinates are swapped
            // against `strikeColumn`; both are ints, and the compiler would not notice a mix-up.
            strikeRow(y, x);
            break;
        case Blast::Kind::Cross:
            // Each swept line has its own centre where it crosses the colour piece's row or
            // column: a power piece lying there is removed without going off.
            for (int c = x - 1; c <= x + 1; ++c) {
                // Columns run before rows, and that matters for power pieces beside the centre.
                // With the centre at (4, 4), one at (3, 4) is column 3's own centre and is just
                // removed, while one at (4, 3) is met in column 4, whose centre is (4, 4), and
                // goes off before row 3 is swept.
                strikeColumn(c, y);
            }
            for (int r = y - 1; r <= y + 1; ++r) {
                strikeRow(r, x);
            }
            break;
        case Blast::Kind::Square:
            for (int i = x - 1; i <= x + 1; ++i) {
                for (int k = y - 1; k <= y + 1; ++k) {
                    if (isSwept(i, k)) {
                        popChain(x, y, i, k);
                    }
                }
            }
            break;
    }
    outcome.blasts.push_back(blast);
    return true;
}

void LevelBoardBlaster::strikeColumn(int column, int centreRow) {
    for (int r = 0; r < kBoardSize; ++r) {
        // Asked afresh at each cell, because a blast set off earlier in this sweep may have
        // emptied cells further on.
        if (isSwept(column, r)) {
            popChain(column, centreRow, column, r);
        }
    }
}

void LevelBoardBlaster::strikeRow(int row, int centreColumn) {
    for (int c = 0; c < kBoardSize; ++c) {
        if (isSwept(c, row)) {
            popChain(centreColumn, row, c, row);
        }
    }
}

void LevelBoardBlaster::popChain(int cx, int cy, int x, int y) {
    // `isSwept` does not look at motion, so a piece that is still moving is left out here.
    if (!board.isBlastCentre(x, y)) {
        return;
    }
    if (x == cx && y == cy) {
        removeShown(x, y);
        return;
    }
    const int type = board.pieceAt(x, y).type;
    if (isPowerPieceType(type)) {
        // The nested blast runs to its end before the outer sweep goes on to its next cell.
        fire(x, y, type);
    } else if (candyCanBePowerPop(type)) {
        removeShown(x, y);
    }
}

void LevelBoardBlaster::removeShown(int x, int y) {
    Removal removal = board.removeCandy(x, y);
    // Peeled and unlocked pieces are recorded too; only a removal that did nothing stays out of
    // the list and the score.
    if (removal.outcome != Removal::Outcome::Skipped) {
        outcome.removals.push_back(removal);
    }
}

bool LevelBoardBlaster::isSwept(int x, int y) const {
    return board.hasPiece(x, y) && candyCanBePowerPop(board.pieceAt(x, y).type);
}

}  // namespace passmode
