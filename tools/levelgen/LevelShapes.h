#pragma once

#include "tools/levelgen/LevelDesign.h"

// The board shapes levels are cut from, rows from the top: '#' a board cell, '.' none. Every
// column of a shape holds board cells, so each gets a producer and a bottom.
namespace levelgen {

// How many shapes there are; the first few are the gentle ones of the first levels.
int shapeCount();
constexpr int kGentleShapes = 3;
// Sets the "title" layer of the design to the shape, in light and dark squares.
void cutShape(LevelDesign& design, int shape);

}  // namespace levelgen
