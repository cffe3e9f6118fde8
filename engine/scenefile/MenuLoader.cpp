/*
 * Makes a menu and applies its own "enabled" key before handing the rest to the inherited step.
 */
#include "engine/scenefile/MenuLoader.h"

#include "engine/scenefile/NodeProperties.h"
#include "engine/widgets/Menu.h"

namespace engine {

Node* MenuLoader::createNode(Node*, SceneReader&) {
    return Menu::create();
}

void MenuLoader::applyProperties(Node* node, NodeProperties& properties, SceneReader& reader) {
    if (auto enabled = properties.getBool("enabled")) {
        // The cast relies on `createNode` returning a Menu, which an override must also do.
        static_cast<Menu*>(node)->setEnabled(*enabled);
    }
    LayerLoader::applyProperties(node, properties, reader);
}

}  // namespace engine
