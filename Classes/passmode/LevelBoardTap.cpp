/*
 * Plays out one tap on the board. A flood fill collects the touching pieces of the tapped type,
 * and a group with at least two resting members is then taken apart cell by cell, which may leave
 * a power piece on the tapped cell. After that the pieces that touched the group are hit or fired.
 * Cells travel between the steps as codes, with x as the code modulo kBoardSize and y as the
 * quotient. Both the group and the pieces beside it go through removeCandy, which also counts
 * towards the level's targets.
 */
#include <algorithm>

#include "passmode/CandyTypes.h"
#include "passmode/LevelBoard.h"

namespace passmode {

namespace {

constexpr int kGroupScoreFactor = 30;

bool contains(const CellList& list, int code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

bool isHitByTouchingGroup(int type) {
    return isObstacleType(type) || type == kCake || type == kDonut;
}

// The type a layered piece peels to, or 0 when a hit removes it.
int peeledType(int type) {
    switch (type) {
        case kBlockThreeLayers:
            return kBlockTwoLayers;
        case kBlockTwoLayers:
            return kBlockOneLayer;
        case kBreadThreeLayers:
            return kBreadTwoLayers;
        case kBreadTwoLayers:
            return kBreadOneLayer;
        default:
            return 0;
    }
}

}  // namespace

// Walks the column from y towards 0 and branches right, left and up at each match. The list is
// both the result and the record of visited cells, which is what ends the recursion. Stopping at a
// listed cell loses nothing, because the call that listed it carries on down from there. Moving
// pieces are collected too; tap sorts them out.
void LevelBoard::findConnectedGems_(int x, int y, CellList& list, int type) const {
    if (x < 0 || x >= kBoardSize) {
        return;
    }
    for (int i = y; i >= 0 && i < kBoardSize; --i) {
        const BoardPiece& piece = pieceAt(x, i);
        if (piece.isEmpty() || piece.type != type) {
            return;
        }
        int code = cellCode(x, i);
        if (contains(list, code)) {
            return;
        }
        list.push_back(code);
        findConnectedGems_(x + 1, i, list, type);
        findConnectedGems_(x - 1, i, list, type);
        findConnectedGems_(x, i + 1, list, type);
    }
}

CellList LevelBoard::getAroundCells(int x, int y) const {
    CellList around;
    // The order is y + 1, x + 1, y - 1, x - 1. It matters to spreadQkl, which takes the first
    // neighbour that qualifies.
    const int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (const auto& step : steps) {
        int nx = x + step[0];
        int ny = y + step[1];
        if (hasPiece(nx, ny)) {
            around.push_back(cellCode(nx, ny));
        }
    }
    return around;
}

CellList LevelBoard::getBlockAroundCells(const CellList& group) const {
    CellList around;
    for (int member : group) {
        for (int neighbour : getAroundCells(member % kBoardSize, member / kBoardSize)) {
            // A piece touching two members is listed once, so one tap peels a layered block by one
            // layer, not two.
            if (!contains(group, neighbour) && !contains(around, neighbour)) {
                around.push_back(neighbour);
            }
        }
    }
    return around;
}

int LevelBoard::removalValue(int type) {
    if (isNormalCandyType(type)) {
        return 60;
    }
    if (isFruitType(type) || (type >= kBlockOneLayer && type <= kBlockThreeLayers)) {
        return 1000;
    }
    if (type >= kBreadOneLayer && type <= kBreadThreeLayers) {
        return 500;
    }
    return type == kQklBlocker ? 700 : 0;
}

// Tested from the largest size down: 5 to 7 give the thunder piece, 8 or 9 the bomb, 10 or more
// the colour piece, and fewer than 5 nothing.
int LevelBoard::powerPieceForGroup(int size) {
    if (size >= 10) {
        return kColourPiece;
    }
    if (size >= 8) {
        return kBombPiece;
    }
    return size >= 5 ? kThunderPiece : 0;
}

// With two targets of the same type, the later one is never found here.
int LevelBoard::firstTargetOfType(int type) const {
    for (std::size_t k = 0; k < targets.size(); ++k) {
        if (targets[k]->type == type) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

Removal LevelBoard::removeCandy(int x, int y) {
    Removal removal;
    removal.x = x;
    removal.y = y;
    if (!hasPiece(x, y) || pieceAt(x, y).isMoving()) {
        return removal;
    }
    const BoardPiece piece = pieceAt(x, y);
    removal.type = piece.type;
    removal.state = piece.state;
    removal.value = removalValue(piece.type);
    // A peel returns before the target lookup, so it adds to neither a target nor removedCount;
    // just the hit that empties the cell can.
    if (int peeled = peeledType(piece.type)) {
        setPieceType(x, y, peeled, kStatePlain);
        removal.outcome = Removal::Outcome::Peeled;
        removal.newType = peeled;
        return removal;
    }
    // The first hit on a locked candy merely frees it: the candy stays, and the hit counts for the
    // lock target instead of the candy's own type.
    if (isNormalCandyType(piece.type) && piece.state == kStateLocked) {
        setPieceType(x, y, piece.type, kStatePlain);
        removal.outcome = Removal::Outcome::Unlocked;
        removal.targetIndex = firstTargetOfType(kLockMarker);
    } else {
        int target = firstTargetOfType(piece.type);
        if (target >= 0 && candyIsFinalState(piece.type, piece.state)) {
            removal.targetIndex = target;
        }
        emptyCell(x, y);
        removal.outcome = Removal::Outcome::Removed;
        ++removedCount;
    }
    if (removal.targetIndex >= 0) {
        targets[removal.targetIndex]->collected += 1;
    }
    return removal;
}

TapOutcome LevelBoard::tap(int x, int y, PowerPieceBlaster* blaster) {
    TapOutcome outcome;
    if (!hasPiece(x, y)) {
        return outcome;
    }
    findConnectedGems_(x, y, outcome.group, pieceAt(x, y).type);
    // Members still falling from an earlier move stay where they are and do not count.
    long resting = std::count_if(outcome.group.begin(), outcome.group.end(),
                                 [this](int code) { return !pieces[code].isMoving(); });
    // Too small a group returns before the board is touched, though outcome.group is already
    // filled.
    if (resting < 2) {
        return outcome;
    }
    // These cells all lie outside the group, so a power piece placed by this tap is not fired by
    // it.
    const CellList neighbours = getBlockAroundCells(outcome.group);
    for (int member : outcome.group) {
        Removal removal = removeCandy(member % kBoardSize, member / kBoardSize);
        if (removal.outcome != Removal::Outcome::Skipped) {
            outcome.removals.push_back(removal);
        }
    }
    int n = static_cast<int>(outcome.removals.size());
    outcome.removedCount = n;
    // Unlocked members count in n as well as emptied cells: five give 5 * 5 * 30 = 750, ten give
    // 3000.
    outcome.groupScore = n * n * kGroupScoreFactor;
    // The tapped cell is still occupied when its candy was just unlocked or is moving, and then no
    // power piece is placed.
    if (!hasPiece(x, y)) {
        outcome.powerPiece = powerPieceForGroup(n);
        if (outcome.powerPiece != 0) {
            placePiece(x, y, outcome.powerPiece, kStatePlain);
        }
    }
    for (int neighbour : neighbours) {
        int nx = neighbour % kBoardSize;
        int ny = neighbour / kBoardSize;
        // Looked up again because handling an earlier neighbour may have changed the board since
        // the list was made.
        if (!hasPiece(nx, ny)) {
            continue;
        }
        int type = pieceAt(nx, ny).type;
        if (isPowerPieceType(type)) {
            if (blaster != nullptr && blaster->fire(nx, ny, type)) {
                ++outcome.blastsFired;
            }
        } else if (isHitByTouchingGroup(type)) {
            Removal hit = removeCandy(nx, ny);
            // Hits are kept apart from removals, so they raise neither the group score nor the
            // power piece.
            if (hit.outcome != Removal::Outcome::Skipped) {
                outcome.hits.push_back(hit);
            }
        }
    }
    return outcome;
}

}  // namespace passmode
