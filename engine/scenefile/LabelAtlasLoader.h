#pragma once

#include "engine/scenefile/NodeLoader.h"

namespace engine {

// Loader of the class "LabelAtlas": "text" drawn from the character map picture "charMap", cut
// into cells of "itemWidth" × "itemHeight" (as Label::createWithCharMap takes them), the first
// cell showing "startChar" (a
// one-character string or its code). All four are required; a picture that cannot be read fails
// the load.
class LabelAtlasLoader : public NodeLoader {
protected:
    Node* createNodeWithProperties(Node* parent, NodeProperties& properties,
                                   SceneReader& reader) override;
};

}  // namespace engine
