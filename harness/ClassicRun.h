#pragma once

#include <initializer_list>
#include <string>

#include "engine/math/Geometry.h"

class GameScene;

namespace harness {
class SceneDriver;
}

// The classic mode as the harness's users reach it: boards written the way a reader draws them,
// runs saved in the store, the classic layer on screen and the points of its cells. Main thread.
namespace harness {

// A board string in the record's format from rows drawn top row first: '0' … '4' a gem, '.' an
// empty cell. Rows not given are empty; each row is read from the left.
std::string boardOf(std::initializer_list<const char*> rowsTopFirst);
// Replaces the running scene by a classic scene, as the main menu's classic entry does, and runs
// the frame that brings it on.
void startClassic(SceneDriver& driver, bool resume);
// A saved run in the store, as the pause dialog's exit leaves one.
void storeClassicRun(const std::string& board, int score, int stage);
// The classic layer of the running scene, or null.
GameScene* runningClassic();
// The centre of a cell of the board where the player sees it, in design points.
engine::Vec2 classicCellPoint(int x, int y);
// A finger on that cell; nothing while no board is on screen.
void tapClassicCell(SceneDriver& driver, int x, int y);

}  // namespace harness
