/*
 * Makes an empty sprite first and gives it a picture while the properties are applied, so a
 * picture that fails to load still leaves a node in the tree. Conflicting or unknown settings go
 * to the properties as failures, while a missing picture is only reported through the reader.
 */
#include "engine/scenefile/SpriteLoader.h"

#include "engine/scenefile/NodeProperties.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace engine {

Node* SpriteLoader::createNode(Node*, SceneReader&) {
    return Sprite::create();
}

void SpriteLoader::applyProperties(Node* node, NodeProperties& properties, SceneReader& reader) {
    auto* sprite = static_cast<Sprite*>(node);
    // The sheet goes into the shared frame cache before "spriteFrame" is looked up, so a frame may
    // come from the sheet named beside it.
    if (auto sheet = properties.getString("sheet")) {
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(*sheet);
    }
    auto file = properties.getString("file");
    auto frame = properties.getString("spriteFrame");
    // With both given neither is loaded; with neither given the sprite stays empty.
    if (file && frame) {
        properties.fail("give either 'file' or 'spriteFrame', not both");
    } else if (file && !sprite->initWithFile(*file)) {
        reader.reportProblem(properties, "picture '" + *file + "' cannot be loaded");
    } else if (frame && !sprite->initWithSpriteFrameName(*frame)) {
        reader.reportProblem(properties, "sprite frame '" + *frame + "' is not loaded");
    }
    if (auto flipX = properties.getBool("flipX")) {
        sprite->setFlippedX(*flipX);
    }
    if (auto flipY = properties.getBool("flipY")) {
        sprite->setFlippedY(*flipY);
    }
    if (auto blend = properties.getString("blend")) {
        if (*blend == "additive") {
            sprite->setBlendMode(BlendMode::Additive);
        } else if (*blend != "normal") {
            // "normal" passes without a call and leaves the sprite's blend mode as it was.
            properties.failKey("blend", "expected \"normal\" or \"additive\"");
        }
    }
    NodeLoader::applyProperties(node, properties, reader);
}

}  // namespace engine
