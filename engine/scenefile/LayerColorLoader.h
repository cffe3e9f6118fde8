#pragma once

#include "engine/scenefile/LayerLoader.h"

namespace engine {

// Loader of the class "LayerColor": a layer filled with "color" at "opacity", opaque black
// unless the file says otherwise.
class LayerColorLoader : public LayerLoader {
protected:
    Node* createNode(Node* parent, SceneReader& reader) override;
};

}  // namespace engine
