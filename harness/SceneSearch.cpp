/*
 * Finds nodes by name with a recursive walk that stops at the first match, so a parent wins over
 * its descendants and an earlier branch over a later one.
 */
#include "harness/SceneSearch.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace harness {

engine::Node* findNamed(engine::Node* root, const std::string& name) {
    if (root == nullptr || root->getName() == name) {
        return root;
    }
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = findNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

engine::Node* findOnScreen(const std::string& name) {
    return findNamed(engine::Director::getInstance().getRunningScene(), name);
}

}  // namespace harness
