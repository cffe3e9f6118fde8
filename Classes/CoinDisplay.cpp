/*
 * Finds coin displays by run-time type, either up the parent chain or down through the whole
 * running scene, and updates each one found.
 */
#include "CoinDisplay.h"

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

void CoinDisplay::refreshAbove(const engine::Node* node) {
    // Starts at the parent, so `node` itself is not updated.
    for (engine::Node* parent = node != nullptr ? node->getParent() : nullptr; parent != nullptr;
         parent = parent->getParent()) {
        if (auto* display = dynamic_cast<CoinDisplay*>(parent)) {
            display->updateCoins();
        }
    }
}

namespace {

void refreshTree(engine::Node* node) {
    if (auto* display = dynamic_cast<CoinDisplay*>(node)) {
        display->updateCoins();
    }
    // The walk goes on below a display too, so nested ones are also updated.
    for (engine::Node* child : node->getChildren()) {
        refreshTree(child);
    }
}

}  // namespace

void CoinDisplay::refreshRunningScene() {
    if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) {
        refreshTree(scene);
    }
}
