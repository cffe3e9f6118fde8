#pragma once

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Colour.h"
#include "tools/assetgen/OutputTree.h"
#include "tools/assetgen/Shape.h"

namespace assetgen {

// The classic board has five gem colours; the level mode's candies add a sixth.
constexpr int kGemColours = 5;
constexpr int kCandyColours = 6;

// The body colour of colour 0 … 5 (green, yellow, red, pink, blue, purple); the first five are
// the ones the removal sparks use, so the burst matches the gem.
Rgba gemColour(int colour);
// The silhouette of colour 0 … 5 in a cell of `size` pixels: leaf, star, heart, hexagon,
// drop, flower, so colours are told apart by shape as well.
Shape gemShape(int colour, float size);
// One gem picture, `size` pixels square; the selected look is lighter with a white glow.
Canvas drawGem(int colour, bool selected, int size);

// "syms.plist" with "syms.png": the classic gems "syms/s%d.png" (normal, 32 points) and
// "syms/%ds.png" (selected), and the level mode's candies "syms/%d.png" (35 points).
bool writeGemSheet(OutputTree& out);

}  // namespace assetgen
