#pragma once

#include "engine/scenefile/NodeLoader.h"

namespace engine {

// Loader of the class "LabelBMFont": "text" in the bitmap font "font" (a .fnt file, required),
// aligned by "hAlign". A font file that cannot be read fails the load.
class LabelBMFontLoader : public NodeLoader {
protected:
    Node* createNodeWithProperties(Node* parent, NodeProperties& properties,
                                   SceneReader& reader) override;
};

}  // namespace engine
