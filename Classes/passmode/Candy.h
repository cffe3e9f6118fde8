#pragma once

#include <string>

#include "engine/sprites/Sprite.h"

namespace passmode {

// One piece on the level board: a sprite that carries the piece's type number (CandyTypes.h),
// its sub-state (lock, sleep or picture variant), its cell and whether the board is moving it.
// Owned by the node tree (the board layer it is added to); the board grid keeps plain pointers
// and clears its cell when the piece leaves. Main thread only.
class Candy : public engine::Sprite {
public:
    // Tag of the lock overlay child; z-orders of the overlay and the power hint icon.
    static constexpr int kLockTag = 100;
    static constexpr int kLockZOrder = 10;
    static constexpr int kHintZOrder = 2;

    // Autoreleased; null when the picture of that type and state is not among the sprite frames.
    static Candy* create(int type, int state);
    using engine::Sprite::init;
    bool init(int type, int state);

    static std::string getSpriteName(int type, int state);
    // Changes type and state in place; the picture and the lock overlay follow.
    void setType(int type, int state);
    int getType() const { return type; }
    int getState() const { return state; }

    void setCell(float column, float row) {
        x = column;
        y = row;
    }
    int getX() const { return static_cast<int>(x); }
    int getY() const { return static_cast<int>(y); }
    // The cell's number in column-major order: x × 9 + y.
    int getIdx() const { return getX() * 9 + getY(); }

    bool isFalling() const { return falling != 0; }
    void setFalling(bool moving) { falling = moving ? 1 : 0; }

    bool isNormalType() const;
    bool isCanMatchType() const;
    bool canMove() const;
    bool canBePowerPop() const;
    bool isFinalState() const;

    // 0 takes the hint away; 1001, 1002, 1003 show the icon of that power piece; any other kind
    // leaves the icon as it is.
    void setPowerHint(int kind);
    engine::Sprite* getPowerHintIcon() const { return powerHintIcon; }

    // Shrinks the piece away and then detaches it. The grid must have let go of it already.
    void remove();

private:
    float x = 0;
    float y = 0;
    int type = 0;
    int state = 0;
    int falling = 0;
    // A child of this piece while shown.
    engine::Sprite* powerHintIcon = nullptr;
};

}  // namespace passmode
