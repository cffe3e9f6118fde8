#pragma once

#include <string>

// The type numbers of the pieces on the level board and the rules that ask which kind a piece
// is. They work on plain numbers so the board model, the scene's pieces and the tools share one
// definition of every range.
namespace passmode {

constexpr int kCandyFirst = 1;
constexpr int kCandyLast = 6;
constexpr int kThunderPiece = 1001;
constexpr int kBombPiece = 1002;
constexpr int kColourPiece = 1003;
constexpr int kBlockOneLayer = 1007;
constexpr int kBlockTwoLayers = 1008;
constexpr int kBlockThreeLayers = 1009;
constexpr int kBreadOneLayer = 1021;
constexpr int kBreadTwoLayers = 1022;
constexpr int kBreadThreeLayers = 1023;
constexpr int kQklBlocker = 1031;
constexpr int kFruitFirst = 1101;
constexpr int kFruitLast = 1106;
constexpr int kLockMarker = 1201;
constexpr int kCake = 1301;
constexpr int kDonut = 1302;

// Sub-states of a normal candy.
constexpr int kStatePlain = 0;
constexpr int kStateLocked = -1;
constexpr int kStateSleeping = 1;

inline bool isNormalCandyType(int type) {
    return type >= kCandyFirst && type <= kCandyLast;
}
inline bool isPowerPieceType(int type) {
    return type >= kThunderPiece && type <= kColourPiece;
}
inline bool isFruitType(int type) {
    return type >= kFruitFirst && type <= kFruitLast;
}
// The layered and bread blocks and the chocolate blocker: pieces that stand still and are
// worn down by hits.
inline bool isObstacleType(int type) {
    return (type >= kBlockOneLayer && type <= kBlockThreeLayers) ||
           (type >= kBreadOneLayer && type <= kBreadThreeLayers) || type == kQklBlocker;
}
inline bool isCanMatchCandyType(int type) {
    return type >= 1 && type <= 10;
}

bool candyCanMove(int type, int state);
bool candyCanBePowerPop(int type);
// Whether removing a piece of this type and state counts towards a target of its type.
bool candyIsFinalState(int type, int state);
// The picture frame of a piece: "syms/%d.png" for candies (the state ignored), the named
// pictures of the power pieces, obstacles and fruits, "v<type>_<state>.png" for anything else.
std::string candySpriteName(int type, int state);

}  // namespace passmode
