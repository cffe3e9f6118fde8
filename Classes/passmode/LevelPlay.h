#pragma once

#include "CoinDisplay.h"

namespace engine {
class Node;
}

namespace passmode {

// What the dialogs opened over a running level (the out-of-moves offer and the quit
// confirmation, the win dialog, the shop) ask of the level scene, the layer they are added to.
// The level scene implements it; a dialog whose parent is not a level scene finds none through
// `of` and leaves the level alone. The level state the scene hands to the out-of-moves dialog
// (`passmode::LevelState`, a struct the scene owns) stays the scene's. Main thread only.
class LevelPlay : public CoinDisplay {
public:
    // The level scene `node` is, or null.
    static LevelPlay* of(engine::Node* node);

    // Gives `moves` more moves and takes a finished level back into play.
    virtual void addStep(int moves) = 0;
    // Ends the level: the finish banner, then the win or the fail dialog.
    virtual void showFinishBar(bool success) = 0;
    // Shows the stock of each power-up on its button.
    virtual void updatePowerupShow() = 0;
    // updateCoins (of CoinDisplay) shows the balance, then the stocks as updatePowerupShow does.

protected:
    LevelPlay() = default;
    ~LevelPlay() = default;
};

}  // namespace passmode
