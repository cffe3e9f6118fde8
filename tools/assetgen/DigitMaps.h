#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Lettering.h"
#include "tools/assetgen/OutputTree.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

// A fixed-grid character map: one row of equal cells, the characters from `first` upwards.
// Glyph sizes are in design points; the picture has them at content scale, so a 16 × 28 point
// glyph is a 32 × 56 pixel cell. Each cell shows its glyph's text (UTF-8), which may differ from
// the character that picks the cell: the coin count's "/" cell shows a multiplication sign.
struct DigitMap {
    std::string path;
    char first;
    std::vector<std::string> glyphs;
    int glyphWidth;   // points
    int glyphHeight;  // points
    Rgba top;
    Rgba bottom;
    Rgba outline;
};

const std::vector<DigitMap>& digitMaps();
bool writeDigitMap(OutputTree& out, TextRenderer& text, const DigitMap& map);

}  // namespace assetgen
