#include "CoinDisplay.h"

#include "engine/scene/Node.h"

void CoinDisplay::refreshAbove(const engine::Node* node) {
    for (engine::Node* parent = node != nullptr ? node->getParent() : nullptr; parent != nullptr;
         parent = parent->getParent()) {
        if (auto* display = dynamic_cast<CoinDisplay*>(parent)) {
            display->updateCoins();
        }
    }
}
