#pragma once

#include "engine/scenefile/NodeLoader.h"

namespace engine {

// Loader of the class "MenuItemImage": pictures "normal" (required), "selected" and "disabled"
// (see ScenePicture for their forms, after loading an optional "sheet"), "enabled", and the
// handler named by "selector" (a name, or {"name": …, "target": "root" | "owner"}), resolved
// through the target's SelectorResolver.
class MenuItemImageLoader : public NodeLoader {
protected:
    Node* createNodeWithProperties(Node* parent, NodeProperties& properties,
                                   SceneReader& reader) override;
    void applyProperties(Node* node, NodeProperties& properties, SceneReader& reader) override;
};

}  // namespace engine
