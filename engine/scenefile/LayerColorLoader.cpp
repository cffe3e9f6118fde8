/*
 * Makes an opaque black layer, which the inherited property step can recolour.
 */
#include "engine/scenefile/LayerColorLoader.h"

#include "engine/scene/LayerColor.h"

namespace engine {

Node* LayerColorLoader::createNode(Node*, SceneReader&) {
    return LayerColor::create(Color4B{0, 0, 0, 255});
}

}  // namespace engine
