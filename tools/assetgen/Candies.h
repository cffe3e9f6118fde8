#pragma once

#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/OutputTree.h"

namespace assetgen {

// The level board's pieces besides the six candies of "syms.plist", drawn in the gems' glossy
// style on 35-point cells.
Canvas drawThunderPiece(int size);
Canvas drawBombPiece(int size);
Canvas drawColourPiece(int size);
// A layered block of 1 … 3 layers; more layers look thicker and darker.
Canvas drawLayeredBlock(int layers, int size);
Canvas drawBread(int layers, int size);
Canvas drawQklBlocker(int size);
// Fruit 1 … 6, one per candy colour: apple, lemon, cherries, peach, blueberry, grapes.
Canvas drawFruit(int fruit, int size);
Canvas drawCake(int size);
Canvas drawDonut(int size);
// The lock over a locked candy: the candy stays visible through its bars.
Canvas drawLockOverlay(int size);
// A board piece the maps place by number only: a wrapped box with `state` dots.
Canvas drawGenericPiece(int type, int state, int size);
// The hint icons on candies whose group would make a power piece: 1001, 1002, 1003.
Canvas drawPowerHintIcon(int powerPiece, int size);
// One frame (1 … 3) of the lightning stroke down a column, `width` × `height` pixels.
Canvas drawThunderStroke(int frame, int width, int height);

// "share/candy.plist" with "share/candy.png": every piece frame above under the names the
// board asks for, the hint icons and the lightning frames; and "ani/thunder.plist" with the
// lightning frames alone, for the blasts that load it by itself.
bool writeCandySheet(OutputTree& out);
bool writeThunderSheet(OutputTree& out);

}  // namespace assetgen
