#pragma once

#include "passmode/SlotItem.h"

namespace passmode {

// What the level scene hands to the dialog that asks whether to leave or buy moves: the score
// so far, the level's one-star score, the pieces removed from the board and the targets.
// Owned by the level scene, filled each time such a dialog opens.
struct LevelState {
    int score = 0;
    int onestar = 0;
    int removedCount = 0;
    TargetList targets;
};

}  // namespace passmode
