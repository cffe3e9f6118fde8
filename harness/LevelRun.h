#pragma once

#include "engine/math/Geometry.h"

namespace passmode {
class GameScene;
}

namespace harness {
class SceneDriver;
}

// The level mode's board as the harness's users reach it: a level scene started for a level,
// played in once its intro banner has gone, the points of its cells and a simple player's
// choice of group. Main thread.
namespace harness {

// Makes `level` the current level, reads the level table when the record has none yet, and
// replaces the running scene by that level's scene; false (one error line) when it cannot be
// played.
bool startLevel(SceneDriver& driver, int level);
// Levels started from now on show no tutorial, for players that do not follow its hand.
void skipGuides();
// The level layer of the running scene, or null.
passmode::GameScene* runningLevel();
// Steps frames until taps are taken (the intro banner has left); false after `limit` frames.
bool waitForLevelPlay(SceneDriver& driver, int limit = 600);
// Steps frames until no piece moves; false after `limit` frames.
bool waitForStillBoard(SceneDriver& driver, int limit = 1200);
// The centre of a cell of the board where the player sees it, in design points.
engine::Vec2 levelCellPoint(int x, int y);
// A finger on that cell; nothing while no level is on screen.
void tapLevelCell(SceneDriver& driver, int x, int y);
// The cell (x + 9 × y) of a resting candy in the largest group a tap would clear, or −1.
int largestLevelGroupCell();
// Starts `level` with its tutorial counted as done and plays it as a simple player does (the
// largest group whenever the board is still) until its end-of-level bonus has begun its awards.
// A try the player loses starts the level again, with the candies that come next; false when
// none of `tries` gets there.
bool playIntoTheBonus(SceneDriver& driver, int level, int tries = 20);

}  // namespace harness
