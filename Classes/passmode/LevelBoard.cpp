/*
 * Resets and edits the board's cells and draws random candies for them. `randomFillType` marks the
 * types that already form a pair beside a cell, and `getRandomCandyType` then draws from the
 * level's types without the marked ones.
 */
#include "passmode/LevelBoard.h"

#include "engine/platform/Platform.h"
#include "passmode/CandyTypes.h"

namespace passmode {

namespace {

constexpr int kMatchableTypes = 10;

}  // namespace

LevelBoard::LevelBoard() {
    clear();
}

void LevelBoard::clear() {
    pieces.fill(BoardPiece());
    cellOn.fill(false);
    cellMark.fill(kMarkNone);
}

void LevelBoard::placePiece(int x, int y, int type, int state) {
    pieces[cellCode(x, y)] = BoardPiece{type, state, Motion::Resting};
}

// Leaves the motion as it is, while `placePiece` sets the piece to rest.
void LevelBoard::setPieceType(int x, int y, int type, int state) {
    BoardPiece& piece = pieces[cellCode(x, y)];
    piece.type = type;
    piece.state = state;
}

// With types 1, 2, 3, 4 and type 2 excluded, 1, 3, 4 are kept; a random 7 gives 7 % 3 = 1, so type
// 3. Without any level types it answers `kCandyFirst`.
int LevelBoard::getRandomCandyType(const int* excluded) const {
    if (candyTypes.empty()) {
        return kCandyFirst;
    }
    int kept[kMatchableTypes];
    int keptCount = 0;
    for (int type : candyTypes) {
        bool isExcluded = type >= 1 && type <= kMatchableTypes && excluded[type - 1] != 0;
        if (!isExcluded && keptCount < kMatchableTypes) {
            kept[keptCount++] = type;
        }
    }
    std::uint32_t r = engine::platform::strongRandom();
    // With every type excluded the draw ignores the exclusions, which also avoids a modulo by
    // zero.
    if (keptCount == 0) {
        return candyTypes[r % candyTypes.size()];
    }
    return kept[r % static_cast<std::uint32_t>(keptCount)];
}

int LevelBoard::randomFillType(int x, int y) const {
    int excluded[kMatchableTypes] = {};
    // For cell (2, 0), type 3 at both (0, 0) and (1, 0) sets `excluded[2]`, since slot t − 1
    // stands for type t.
    auto excludePair = [this, &excluded](int outerX, int outerY, int innerX, int innerY) {
        if (!hasPiece(outerX, outerY) || !hasPiece(innerX, innerY)) {
            return;
        }
        int type = pieceAt(outerX, outerY).type;
        if (isCanMatchCandyType(type) && type == pieceAt(innerX, innerY).type) {
            excluded[type - 1] = 1;
        }
    };
    if (x >= 2) {
        excludePair(x - 2, y, x - 1, y);
    }
    if (x + 2 <= 8) {
        excludePair(x + 2, y, x + 1, y);
    }
    if (y >= 2) {
        excludePair(x, y - 2, x, y - 1);
    }
    if (y + 2 <= 8) {
        excludePair(x, y + 2, x, y + 1);
    }
    return getRandomCandyType(excluded);
}

bool LevelBoard::isStill() const {
    for (const BoardPiece& piece : pieces) {
        if (piece.isMoving()) {
            return false;
        }
    }
    return true;
}

}  // namespace passmode
