#pragma once

#include "engine/scenefile/NodeLoader.h"

namespace engine {

// Loader of the class "Sprite": its picture is a "file" or a "spriteFrame" (optionally after
// loading the frames of a "sheet" property list); "flipX", "flipY", "blend" ("normal" or
// "additive"). A picture that cannot be found leaves the sprite empty, with one error line.
class SpriteLoader : public NodeLoader {
protected:
    Node* createNode(Node* parent, SceneReader& reader) override;
    void applyProperties(Node* node, NodeProperties& properties, SceneReader& reader) override;
};

}  // namespace engine
