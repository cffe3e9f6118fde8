/*
 * Answers the rules about pieces from their type and state numbers alone, with no board or sprite
 * involved. Candy forwards its own questions here, and its pictures come from candySpriteName().
 */
#include "passmode/CandyTypes.h"

namespace passmode {

// The state matters for candies alone: type 3 with state -1 stays put, while a power piece such as
// 1002 moves in any state.
bool candyCanMove(int type, int state) {
    if (isNormalCandyType(type)) {
        return state != kStateLocked;
    }
    return isFruitType(type) || isPowerPieceType(type) || type == kCake || type == kDonut;
}

bool candyCanBePowerPop(int type) {
    return isNormalCandyType(type) || isPowerPieceType(type) || isObstacleType(type);
}

// The threshold depends on the type: type 13 needs state 3 or more, type 7 needs 2, and a candy
// counts unless it is locked (-1). Power pieces count in any state, and a type that no branch
// names does not count.
bool candyIsFinalState(int type, int state) {
    bool final = false;
    if (type == 13) {
        final = state > 2;
    } else if (type == 7) {
        final = state >= 2;
    } else if (type == 11 || type <= kCandyLast) {
        final = state >= 0;
    } else if (type == kBlockOneLayer || type == kLockMarker) {
        final = state <= 0;
    } else if (isFruitType(type) || type == kCake || type == kDonut) {
        final = state == 0;
    }
    return final || isPowerPieceType(type);
}

std::string candySpriteName(int type, int state) {
    // Picture numbers start one lower than candy types, so type 1 gives "syms/0.png"; fruit 1101
    // gives "candy1.png", and type 13 in state 2 falls through to "v13_2.png".
    if (isNormalCandyType(type)) {
        return "syms/" + std::to_string(type - 1) + ".png";
    }
    if (isFruitType(type)) {
        return "candy" + std::to_string(type - 1100) + ".png";
    }
    switch (type) {
        case kThunderPiece:
            return "thunder_s.png";
        case kBombPiece:
            return "bomb.png";
        case kColourPiece:
            return "cm.png";
        case kBlockOneLayer:
            return "k_nl.png";
        case kBlockTwoLayers:
            return "k_nl_1.png";
        case kBlockThreeLayers:
            return "k_nl_2.png";
        case kBreadOneLayer:
            return "bread_0.png";
        case kBreadTwoLayers:
            return "bread_1.png";
        case kBreadThreeLayers:
            return "bread_2.png";
        case kQklBlocker:
            return "K_qkl.png";
        case kLockMarker:
            return "k_bzz.png";
        case kCake:
            return "cake.png";
        case kDonut:
            return "donut.png";
        default:
            return "v" + std::to_string(type) + "_" + std::to_string(state) + ".png";
    }
}

}  // namespace passmode
