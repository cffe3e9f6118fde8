#pragma once

namespace engine {
class Node;
}

namespace passmode {

// What the level mode's dialogs share when they sell something for coins. Main thread only.
class CoinPurchase {
public:
    // Whether the balance covers `price`. When it does not, the no-coins dialog opens on the
    // parent of `dialog` at `noCoinsZOrder` (nothing opens for a dialog without a parent).
    static bool canPayOrAskForCoins(engine::Node* dialog, int price, int noCoinsZOrder);
    // Takes `price` from the balance, reports `quantity` of `item` bought to the analytics stubs
    // and shows the new balance on every coin display above `dialog`.
    static void pay(const engine::Node* dialog, int price, const char* item, int quantity);
};

}  // namespace passmode
