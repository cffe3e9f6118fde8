#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"

// One gem falling in a column of the classic board. Its picture stays a child of the board
// layer the whole time; the record holds one reference to it so it survives the fall.
class Gem : public engine::Ref {
public:
    static Gem* create(int type, engine::Sprite* sprite, float yPos, float ySpeed, int xPos);
    bool init(int type, engine::Sprite* sprite, float yPos, float ySpeed, int xPos);

    int type = 0;                           // colour 0 ... 4
    engine::RefPtr<engine::Sprite> sprite;  // may be empty for a gem without picture
    float yPos = 0;                         // lower edge, in cells above the board's bottom
    float ySpeed = 0;                       // downward, in cells per frame
    int xPos = 0;                           // the column it was created in
};
