#pragma once

#include <cstdint>

namespace passmode {

// The tiles a level map file ("share/map/m<N>.tmx") is made of: its layers, the board size and
// the GIDs each layer gives a meaning to. The board, the level checker and the content
// generator all read maps through these.
namespace maptiles {

constexpr int kBoardSize = 9;

constexpr const char* kTitleLayer = "title";
constexpr const char* kStartLayer = "start";
constexpr const char* kCandyLayer = "candy";
constexpr const char* kIceLayer = "ice";
constexpr const char* kBlockLayer = "block";

// "title": the two board squares the scene draws (any non-zero GID is a board cell).
constexpr std::uint32_t kLightSquare = 1;
constexpr std::uint32_t kDarkSquare = 2;

// "start": the cell marks.
constexpr std::uint32_t kProducer = 58;
constexpr std::uint32_t kBottom = 59;
constexpr std::uint32_t kExit = 60;
constexpr std::uint32_t kTop = 61;

// "ice".
constexpr std::uint32_t kLock = 3;
constexpr std::uint32_t kNoIce = 4;

// "block".
constexpr std::uint32_t kQklBlocker = 4;
constexpr std::uint32_t kBlockOneLayer = 5;
constexpr std::uint32_t kBlockThreeLayers = 7;
constexpr std::uint32_t kFruitFirst = 9;
constexpr std::uint32_t kCake = 11;
constexpr std::uint32_t kDonut = 12;
constexpr std::uint32_t kBreadOneLayer = 13;
constexpr std::uint32_t kBreadThreeLayers = 15;

// "candy": tiles whose properties name the piece placed.
constexpr const char* kColorProperty = "color";
constexpr const char* kSleepProperty = "sleep";

// The piece type a "block" tile places, or 0 for a GID the board ignores.
int blockPieceType(std::uint32_t gid);
// Whether a "block" GID is one of the layered blocks the map counts as obstacles.
bool isCountedObstacle(std::uint32_t gid);

}  // namespace maptiles

// Piece types by number, as the level files name them.
namespace piecetypes {

constexpr int kFirstCandy = 1;
constexpr int kLastCandy = 6;
constexpr int kFirstFruit = 1101;
constexpr int kLastFruit = 1106;
constexpr int kLockMarker = 1201;
constexpr int kBlockOneLayer = 1007;
constexpr int kCake = 1301;
constexpr int kDonut = 1302;

bool isCandy(int type);
bool isFruit(int type);
// Every type the game has a piece and a picture for (the lock marker is only a target).
bool isPlaceable(int type);
// The target types the game counts pieces towards.
bool isCountableTarget(int type);

}  // namespace piecetypes

}  // namespace passmode
