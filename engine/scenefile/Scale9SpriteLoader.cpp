/*
 * Builds a nine-slice sprite in two steps: creation settles sheet, picture and insets, then
 * applyProperties sets the preferred size on the result. A malformed entry yields null and fails
 * the load, while a well-formed picture that cannot be loaded yields an empty sprite.
 */
#include "engine/scenefile/Scale9SpriteLoader.h"

#include "engine/scenefile/NodeProperties.h"
#include "engine/scenefile/ScenePicture.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/widgets/Scale9Sprite.h"

namespace engine {

Node* Scale9SpriteLoader::createNodeWithProperties(Node*, NodeProperties& properties,
                                                   SceneReader& reader) {
    if (auto sheet = properties.getString("sheet")) {
        // Must come before the picture is read, since "picture" may name a frame of this very
        // sheet.
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(*sheet);
    }
    // readScenePicture answers null for an absent key without recording a fault, so absence has to
    // be caught here.
    if (!properties.has("picture")) {
        properties.fail("missing required field 'picture'");
        return nullptr;
    }
    SpriteFrame* frame = readScenePicture(properties, "picture", reader);
    Rect insets;
    if (frame != nullptr) {
        readSceneInsets(properties, "insets", frame->getOriginalSize(), insets);
    } else {
        // There is no picture to measure the insets against, but the key must still count as read,
        // or SceneReader::build would reject it as an unknown property.
        properties.get("insets");
    }
    // Tells the two kinds of null frame apart: a malformed value stops here, a picture that could
    // not be loaded goes on to the empty sprite.
    if (properties.hasFault()) {
        return nullptr;
    }
    if (frame == nullptr) {
        // The missing picture is reported; an empty nine-slice keeps the file's layout.
        auto* empty = new Scale9Sprite();
        empty->init();
        empty->autorelease();
        return empty;
    }
    return Scale9Sprite::createWithSpriteFrame(frame, insets);
}

void Scale9SpriteLoader::applyProperties(Node* node, NodeProperties& properties,
                                         SceneReader& reader) {
    if (auto size = properties.getSize("preferredSize")) {
        static_cast<Scale9Sprite*>(node)->setPreferredSize(*size);
    }
    NodeLoader::applyProperties(node, properties, reader);
}

}  // namespace engine
