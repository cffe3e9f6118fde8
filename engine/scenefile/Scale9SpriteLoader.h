#pragma once

#include "engine/scenefile/NodeLoader.h"

namespace engine {

// Loader of the class "Scale9Sprite": a nine-slice picture (see ScenePicture for the forms of
// "picture", after loading an optional "sheet"), cut by "insets" {"left", "top", "right",
// "bottom"} in points of the picture (the centre third when absent) and stretched to
// "preferredSize" (or "size"; the picture's own size when neither is given).
class Scale9SpriteLoader : public NodeLoader {
protected:
    Node* createNodeWithProperties(Node* parent, NodeProperties& properties,
                                   SceneReader& reader) override;
    void applyProperties(Node* node, NodeProperties& properties, SceneReader& reader) override;
};

}  // namespace engine
