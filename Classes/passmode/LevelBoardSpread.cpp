#include <algorithm>

#include "passmode/CandyTypes.h"
#include "passmode/LevelBoard.h"

namespace passmode {

namespace {

// The generic piece 1032 spreads the blocker as the blocker itself does.
constexpr int kQklSpreader = 1032;

}  // namespace

bool LevelBoard::allTargetsMet() const {
    return std::all_of(targets.begin(), targets.end(),
                       [](const engine::RefPtr<SlotItem>& target) { return target->isMet(); });
}

int LevelBoard::spreadQkl() {
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            const int type = pieceAt(x, y).type;
            if (type != kQklBlocker && type != kQklSpreader) {
                continue;
            }
            for (int cell : getAroundCells(x, y)) {
                const BoardPiece& neighbour = pieces[cell];
                // Locked and sleeping candies keep their state, so they are never taken.
                if (isNormalCandyType(neighbour.type) && neighbour.state == kStatePlain &&
                    !neighbour.isMoving()) {
                    setPieceType(cell % kBoardSize, cell / kBoardSize, kQklBlocker, kStatePlain);
                    return cell;
                }
            }
        }
    }
    return -1;
}

}  // namespace passmode
