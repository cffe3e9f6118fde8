#pragma once

#include "tools/assetgen/OutputTree.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

// "level.plist" with "level.png": the level buttons, stars, page dots, selection glow and the
// map's counters and buttons.
bool writeLevelSheet(OutputTree& out, TextRenderer& text);

}  // namespace assetgen
