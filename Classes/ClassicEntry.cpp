#include "ClassicEntry.h"

#include "engine/base/Log.h"

// The classic scene (Classes/GameScene) joins here: a new scene holding GameScene::node()
// after setIsResume(resume), a dynamic_cast to GameScene, and GameScene::onBack().
void ClassicEntry::startClassicScene(bool resume) {
    engine::logError("ClassicEntry::startClassicScene(%s): the classic scene is not built yet",
                     resume ? "true" : "false");
}

bool ClassicEntry::isClassicScene(const engine::Node*) {
    return false;
}

void ClassicEntry::leaveClassicScene(engine::Node*) {
    engine::logError("ClassicEntry::leaveClassicScene: the classic scene is not built yet");
}
