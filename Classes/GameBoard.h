#pragma once

#include <array>
#include <string>
#include <vector>

#include "Gem.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"

// The classic board: one instance, held in module-level state and changed by free functions.
// The classic scene drives it from touches and its per-frame update; every function here runs
// on the main thread. Gem pictures are children of `gGameLayer` (owned by the scene); the board
// keeps one reference to each picture it places, so a picture lives while the board knows it.

constexpr int kBoardWidth = 10;
constexpr int kBoardHeight = 10;
constexpr int kNumTotalGems = kBoardWidth * kBoardHeight;
constexpr int kGemSize = 32;
constexpr int kTimeBetweenGemAdds = 8;
constexpr int kGemMarked = 10;

constexpr int kBoardTypeGem0 = 0;
constexpr int kBoardTypeGem1 = 1;
constexpr int kBoardTypeGem2 = 2;
constexpr int kBoardTypeGem3 = 3;
constexpr int kBoardTypeGem4 = 4;
constexpr int kNumGemColors = 5;

extern const char* const gGemNameFormat;          // normal frame of colour %d
extern const char* const gGemSelectedNameFormat;  // selected frame of colour %d

using GemList = std::vector<engine::RefPtr<Gem>>;
using CellList = std::vector<int>;

// −1 empty, 0 … 4 a gem of that colour, below −1 a gem whose removal is under way.
extern std::array<int, kNumTotalGems> gBoard;
// The settled gem's picture of each cell, or an empty placeholder.
extern std::array<engine::RefPtr<engine::Sprite>, kNumTotalGems> gBoardSprites;
extern std::array<int, kNumTotalGems> gBoardMarked;
extern std::array<int, kBoardWidth> gNumGemsInColumn;
extern std::array<int, kBoardWidth> gTimeSinceAddInColumn;
extern std::array<GemList, kBoardWidth> gFallingGems;
extern int gCurrentWidth;
extern bool gBoardChangedSinceEvaluation;
extern bool gPossibleMove;
extern bool gInitedBoardSprite;

// Play state of the classic run, driven by the scene and its stage flow; `save` writes it.
extern int gScore;
extern int gHighScore;
extern int gCurrentStage;
extern bool gIsGameOver;
// The board layer holding the gem pictures; not owned. May be null (pictures are then kept
// only by the board).
extern engine::Node* gGameLayer;

void setupBoard();
int getStageTarget(int stage);
int getIntArrayValue(const std::vector<int>& list, int index);
int getFallingColumnCount(int column);
void findConnectedGems_(int x, int y, CellList& group, int colour);
CellList& findConnectedGems(CellList& group, int x, int y);
int markConnectedGems(int x, int y);
void removeMarkedGems();
int getGemType(int x, int y);
bool findMove();
void save();

// The per-frame steps, in the order the scene calls them.
void fillBoardStep();
// True on the frame the board becomes filled (the record has then been saved).
bool checkBoardFilled();
void compactColumns();
void updateFallingGems();
bool isBoardSettled();

// The board string: rows bottom up, columns left to right, "%d," per cell, as the board will
// be once everything under way has settled.
std::string getBoardString();
// Rebuilds the board from a saved string and puts it in play. Malformed pieces become empty
// cells and every column's gems are stacked from row 0.
void restoreBoard(const std::string& board);
