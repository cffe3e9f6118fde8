/*
 * Answers each reader callback with "not handled", so a derived class can be loaded from a scene
 * file while overriding only the callbacks it needs.
 */
#include "SceneFileOwner.h"

std::function<void(engine::Ref*)> SceneFileOwner::onResolveMenuItemSelector(engine::Ref*,
                                                                            const std::string&) {
    return nullptr;
}

std::function<void(engine::Ref*, engine::ControlEvent)> SceneFileOwner::onResolveControlSelector(
    engine::Ref*, const std::string&) {
    return nullptr;
}

bool SceneFileOwner::onAssignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

void SceneFileOwner::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
