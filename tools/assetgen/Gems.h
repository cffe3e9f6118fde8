#pragma once

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Colour.h"
#include "tools/assetgen/OutputTree.h"
#include "tools/assetgen/Shape.h"

namespace assetgen {

constexpr int kGemColours = 5;

// The body colour of gem colour 0 … 4 (green, yellow, red, pink, blue), the same the removal
// sparks use, so the burst matches the gem.
Rgba gemColour(int colour);
// The silhouette of gem colour 0 … 4 in a cell of `size` pixels: square, star, heart, hexagon,
// drop, so colours are told apart by shape as well.
Shape gemShape(int colour, float size);
// One gem picture, `size` pixels square; the selected look is lighter with a white glow.
Canvas drawGem(int colour, bool selected, int size);

// "syms.plist" with "syms.png": frames "syms/s%d.png" (normal) and "syms/%ds.png" (selected).
bool writeGemSheet(OutputTree& out);

}  // namespace assetgen
