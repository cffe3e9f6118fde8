/*
 * Hides GameScene behind static calls, so callers need only a Node pointer.
 */
#include "ClassicEntry.h"

#include "GameScene.h"
#include "engine/director/Director.h"

void ClassicEntry::startClassicScene(bool resume) {
    engine::Director::getInstance().replaceScene(GameScene::scene(resume));
}

bool ClassicEntry::isClassicScene(const engine::Node* node) {
    return dynamic_cast<const GameScene*>(node) != nullptr;
}

void ClassicEntry::leaveClassicScene(engine::Node* node) {
    // A null node or one of another class is left alone.
    if (auto* classic = dynamic_cast<GameScene*>(node)) {
        classic->onBack();
    }
}
