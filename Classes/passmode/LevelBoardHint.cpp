#include "passmode/CandyTypes.h"
#include "passmode/LevelBoard.h"

namespace passmode {

namespace {

// Reshuffles recolour pieces of these types only, and only plain ones.
constexpr int kLastRecolouredType = 10;

}  // namespace

int LevelBoard::findSolution() const {
    const int steps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            const int type = pieceAt(x, y).type;
            if (!isNormalCandyType(type)) {
                continue;
            }
            for (const auto& step : steps) {
                if (hasPiece(x + step[0], y + step[1]) &&
                    pieceAt(x + step[0], y + step[1]).type == type) {
                    return cellCode(x, y);
                }
            }
        }
    }
    return -1;
}

CellList LevelBoard::shuffleCandys() {
    CellList recoloured;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            const BoardPiece& piece = pieceAt(x, y);
            if (piece.isEmpty() || piece.type > kLastRecolouredType || piece.state != kStatePlain) {
                continue;
            }
            // Cells already recoloured take part in the pairs of the later ones.
            setPieceType(x, y, randomFillType(x, y), kStatePlain);
            recoloured.push_back(cellCode(x, y));
        }
    }
    return recoloured;
}

}  // namespace passmode
