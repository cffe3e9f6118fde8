#pragma once

namespace engine {
class Node;
}

// A screen that shows the coin balance (the classic scene, the level map, the level scene). A
// dialog that changes the balance tells the screens it sits on through `refreshAbove`, so no
// screen shows a stale count once the dialog's press has returned. Main thread only.
class CoinDisplay {
public:
    // Shows the balance as the record holds it now.
    virtual void updateCoins() = 0;

    // Calls `updateCoins` on every coin display among the parents of `node`, nearest first.
    static void refreshAbove(const engine::Node* node);
    // Calls `updateCoins` on every coin display of the running scene, for coins that change
    // from outside any screen (an award from the Java side).
    static void refreshRunningScene();

protected:
    CoinDisplay() = default;
    CoinDisplay(const CoinDisplay&) = default;
    CoinDisplay& operator=(const CoinDisplay&) = default;
    ~CoinDisplay() = default;
};
