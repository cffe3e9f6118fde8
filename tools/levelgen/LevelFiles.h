#pragma once

#include <string>
#include <vector>

#include "tools/levelgen/LevelDesign.h"

namespace levelgen {

// The tileset every map names (tiles of 70 pixels, board.png beside it): the board squares and
// the marks, obstacles and preset candies at the GIDs the board reads.
std::string tilesetText();
// GIDs of the tileset's preset-candy tiles.
constexpr std::uint32_t kColorTileFirst = 16;
constexpr std::uint32_t kSleepTileFirst = 22;
constexpr std::uint32_t kEmptyCellTile = 28;

// The map file "share/map/m<N>.tmx" of a design.
std::string mapText(const LevelDesign& design);
// The level table "share/stage.xml", one row per design in order.
std::string stageTableText(const std::vector<LevelDesign>& designs);

}  // namespace levelgen
