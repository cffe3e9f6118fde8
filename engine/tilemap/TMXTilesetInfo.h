#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Geometry.h"

namespace engine {

// One tileset of a map: the GIDs from `firstGid` on name the tiles of one picture, cut into a
// grid of `tileSize` cells (pixels) after `margin` and with `spacing` between cells, counted
// left to right and top to bottom. A plain value filled by TMXMapInfo.
struct TMXTilesetInfo {
    std::string name;
    std::uint32_t firstGid = 1;
    Size tileSize;
    int spacing = 0;
    int margin = 0;
    // The picture, as a name for FileUtils (already joined with the folder of the file that
    // named it); empty for a tileset without a single picture.
    std::string imageFile;
    // Pixels; zero until known (the file may leave it out, the map node fills it from the
    // texture).
    Size imageSize;
    // Tiles the tileset holds; 0 when the file does not say (then the picture decides).
    std::uint32_t tileCount = 0;

    // Columns of the grid; 0 when neither the picture's width nor the tile size allow any.
    int getColumns() const;
    // Whether `gid` (flip flags removed) falls inside this tileset's range.
    bool containsGID(std::uint32_t gid) const;
    // The cell of `gid` in the picture, pixels from the top left; empty when outside the picture.
    Rect getRectForGID(std::uint32_t gid) const;
};

}  // namespace engine
