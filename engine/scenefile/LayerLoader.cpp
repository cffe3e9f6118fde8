/*
 * Makes a plain layer; its properties are applied by the base.
 */
#include "engine/scenefile/LayerLoader.h"

#include "engine/scene/Layer.h"

namespace engine {

Node* LayerLoader::createNode(Node*, SceneReader&) {
    return Layer::create();
}

}  // namespace engine
