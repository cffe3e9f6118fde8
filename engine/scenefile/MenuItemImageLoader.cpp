/*
 * Builds a menu item from up to three pictures, then binds its handler and enabled state in the
 * property step. The pictures are read at creation because the item's `init` takes their sprites.
 */
#include "engine/scenefile/MenuItemImageLoader.h"

#include "engine/scenefile/NodeProperties.h"
#include "engine/scenefile/ScenePicture.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/widgets/MenuItemImage.h"

namespace engine {

namespace {

// Passes null through, so a state without a picture simply has no sprite.
Sprite* spriteOf(SpriteFrame* frame) {
    return frame != nullptr ? Sprite::createWithSpriteFrame(frame) : nullptr;
}

}  // namespace

Node* MenuItemImageLoader::createNodeWithProperties(Node*, NodeProperties& properties,
                                                    SceneReader& reader) {
    if (auto sheet = properties.getString("sheet")) {
        // Loaded before any picture is read, since a picture may refer to a frame of this sheet.
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(*sheet);
    }
    if (!properties.has("normal")) {
        properties.fail("missing required field 'normal'");
        return nullptr;
    }
    Sprite* normal = spriteOf(readScenePicture(properties, "normal", reader));
    Sprite* selected = spriteOf(readScenePicture(properties, "selected", reader));
    Sprite* disabled = spriteOf(readScenePicture(properties, "disabled", reader));
    // A fault stops the item, whereas a null frame without a fault continues below.
    if (properties.hasFault()) {
        return nullptr;
    }
    if (normal == nullptr) {
        // The missing picture is reported; an empty item keeps the rest of the menu working.
        normal = Sprite::create();
    }
    auto* item = new MenuItemImage();
    if (!item->init(normal, selected, disabled, nullptr)) {
        // The item isn't in the autorelease pool yet, so a failed `init` can delete it directly.
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

void MenuItemImageLoader::applyProperties(Node* node, NodeProperties& properties,
                                          SceneReader& reader) {
    auto* item = static_cast<MenuItemImage*>(node);
    if (auto enabled = properties.getBool("enabled")) {
        item->setEnabled(*enabled);
    }
    if (properties.has("selector")) {
        // Without a "selector" key the item keeps the null callback given to `init`.
        item->setCallback(reader.resolveMenuItemSelector(properties));
    }
    NodeLoader::applyProperties(node, properties, reader);
}

}  // namespace engine
