/*
 * Makes scenes that take the window's size once the base node has initialised.
 */
#include "engine/scene/Scene.h"

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    fillWindow();
    return true;
}

}  // namespace engine
