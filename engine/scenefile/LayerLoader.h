#pragma once

#include "engine/scenefile/NodeLoader.h"

namespace engine {

// Loader of the class "Layer": a full-window layer (see Layer). The game derives a loader of
// this kind for each of its screen and dialog classes and overrides only `createNode`.
class LayerLoader : public NodeLoader {
protected:
    Node* createNode(Node* parent, SceneReader& reader) override;
};

}  // namespace engine
