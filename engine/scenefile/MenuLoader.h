#pragma once

#include "engine/scenefile/LayerLoader.h"

namespace engine {

// Loader of the class "Menu": a window-sized holder of menu items, whose origin is where its
// position puts it (the window's centre by default, see Menu); "enabled".
class MenuLoader : public LayerLoader {
protected:
    Node* createNode(Node* parent, SceneReader& reader) override;
    void applyProperties(Node* node, NodeProperties& properties, SceneReader& reader) override;
};

}  // namespace engine
