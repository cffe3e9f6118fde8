/*
 * Translates the tile numbers of a map's "block" layer into piece types, and sorts piece types
 * into candies, fruits, placeable pieces and countable targets. The functions keep no state, and a
 * number outside the listed cases gives 0 or false.
 */
#include "passmode/LevelMapTiles.h"

namespace passmode {

namespace maptiles {

int blockPieceType(std::uint32_t gid) {
    switch (gid) {
        case kQklBlocker:
            return 1031;
        case 5:
        case 6:
        case 7:
            // Runs of tiles map to runs of types by offset: GID 6 gives 1007 + 6 - 5 = 1008, and
            // GID 10 gives 1101 + 10 - 9 = 1102.
            return static_cast<int>(1007 + gid - kBlockOneLayer);
        case 9:
        case 10:
            return static_cast<int>(1101 + gid - kFruitFirst);
        case kCake:
            return piecetypes::kCake;
        case kDonut:
            return piecetypes::kDonut;
        case 13:
        case 14:
        case 15:
            return static_cast<int>(1021 + gid - kBreadOneLayer);
        default:
            return 0;
    }
}

bool isCountedObstacle(std::uint32_t gid) {
    return gid >= kBlockOneLayer && gid <= kBlockThreeLayers;
}

}  // namespace maptiles

namespace piecetypes {

bool isCandy(int type) {
    return type >= kFirstCandy && type <= kLastCandy;
}

bool isFruit(int type) {
    return type >= kFirstFruit && type <= kLastFruit;
}

bool isPlaceable(int type) {
    return isCandy(type) || (type >= 1001 && type <= 1003) || (type >= 1007 && type <= 1009) ||
           (type >= 1021 && type <= 1023) || type == 1031 || isFruit(type) || type == kCake ||
           type == kDonut;
}

// Differs from isPlaceable both ways: the lock marker counts but cannot be placed, while 1008,
// 1009, the 1021 to 1023 run and 1031 can be placed but do not count.
bool isCountableTarget(int type) {
    return isCandy(type) || (type >= 1001 && type <= 1003) || type == kBlockOneLayer ||
           isFruit(type) || type == kLockMarker || type == kCake || type == kDonut;
}

}  // namespace piecetypes

}  // namespace passmode
