/*
 * Finds the pixel cell of a GID in its tileset picture. getRectForGID takes the column count from
 * getColumns and the range test from containsGID, and answers an empty rectangle when either rules
 * the GID out or the cell would cross the picture's right or bottom edge.
 */
#include "engine/tilemap/TMXTilesetInfo.h"

namespace engine {

int TMXTilesetInfo::getColumns() const {
    float step = tileSize.width + static_cast<float>(spacing);
    if (tileSize.width <= 0 || step <= 0) {
        return 0;
    }
    // The last column has no gap after it, so one spacing is added back: width 68, margin 1,
    // spacing 2 and 32-pixel tiles give 68 / 34 = 2 columns.
    float usable =
        imageSize.width - 2.0f * static_cast<float>(margin) + static_cast<float>(spacing);
    return usable >= step ? static_cast<int>(usable / step) : 0;
}

bool TMXTilesetInfo::containsGID(std::uint32_t gid) const {
    if (gid < firstGid) {
        return false;
    }
    if (tileCount != 0) {
        return gid - firstGid < tileCount;
    }
    return true;
}

Rect TMXTilesetInfo::getRectForGID(std::uint32_t gid) const {
    int columns = getColumns();
    if (columns <= 0 || !containsGID(gid)) {
        return {};
    }
    std::uint32_t index = gid - firstGid;
    float x = static_cast<float>(margin) +
              static_cast<float>(index % static_cast<std::uint32_t>(columns)) *
                  (tileSize.width + static_cast<float>(spacing));
    float y = static_cast<float>(margin) +
              static_cast<float>(index / static_cast<std::uint32_t>(columns)) *
                  (tileSize.height + static_cast<float>(spacing));
    if (x + tileSize.width > imageSize.width || y + tileSize.height > imageSize.height) {
        return {};
    }
    return {x, y, tileSize.width, tileSize.height};
}

}  // namespace engine
