#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/Value.h"

namespace engine {

// The top bits of a stored GID tell how the tile is mirrored; the rest is the GID itself.
inline constexpr std::uint32_t kTMXTileHorizontalFlag = 0x80000000u;
inline constexpr std::uint32_t kTMXTileVerticalFlag = 0x40000000u;
inline constexpr std::uint32_t kTMXTileDiagonalFlag = 0x20000000u;
inline constexpr std::uint32_t kTMXTileRotatedHexFlag = 0x10000000u;
inline constexpr std::uint32_t kTMXFlippedMask = 0x0fffffffu;

// One tile layer as read from a map file: `gids` holds width × height stored GIDs (flags
// included), row by row from the top row, each row from the left. A plain value.
struct TMXLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> gids;
    bool visible = true;
    std::uint8_t opacity = 255;
    ValueMap properties;
};

}  // namespace engine
