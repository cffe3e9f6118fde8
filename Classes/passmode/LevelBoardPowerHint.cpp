/*
 * Decides which cells a blast may act on and works out the power hint of each cell. `powerHints`
 * starts a flood fill at the first resting candy of a group and writes the result to its members,
 * so a group is filled only once.
 */
#include "passmode/CandyTypes.h"
#include "passmode/LevelBoard.h"

namespace passmode {

namespace {

// An exclusive bound: type 1999 passes, 2000 does not.
constexpr int kLastBlastType = 2000;

}  // namespace

bool LevelBoard::isBlastCentre(int x, int y) const {
    return isCellOn(x, y) && !pieceAt(x, y).isEmpty() && !pieceAt(x, y).isMoving() &&
           pieceAt(x, y).type < kLastBlastType;
}

std::array<int, kBoardCells> LevelBoard::powerHints() const {
    std::array<int, kBoardCells> hints;
    hints.fill(kKeepHint);
    std::array<bool, kBoardCells> grouped{};
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            const int code = cellCode(x, y);
            if (!isBlastCentre(x, y) || grouped[code]) {
                continue;
            }
            // Stays 0 for a resting piece that is no normal candy, which clears its hint rather
            // than keeping it.
            hints[code] = 0;
            const int type = pieceAt(x, y).type;
            if (!isNormalCandyType(type)) {
                continue;
            }
            CellList group;
            findConnectedGems_(x, y, group, type);
            // The size includes moving members, so a group can earn its hint before all of it has
            // landed.
            const int power = powerPieceForGroup(static_cast<int>(group.size()));
            // A member still moving is no centre: it shows a hint only when its group makes one.
            for (int member : group) {
                if (power != 0 || isBlastCentre(member % kBoardSize, member / kBoardSize)) {
                    hints[member] = power;
                }
                grouped[member] = true;
            }
        }
    }
    return hints;
}

}  // namespace passmode
