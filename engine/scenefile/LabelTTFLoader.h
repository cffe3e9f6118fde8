#pragma once

#include "engine/scenefile/NodeLoader.h"

namespace engine {

// Loader of the class "LabelTTF": a label in a system font or a TrueType file ("font" ending in
// ".ttf"; "Helvetica" when absent) of "fontSize" points (12), with "text", "dimensions" (a width
// limit of 0 height lets the height follow the text), "hAlign" and "vAlign".
class LabelTTFLoader : public NodeLoader {
protected:
    Node* createNodeWithProperties(Node* parent, NodeProperties& properties,
                                   SceneReader& reader) override;
};

}  // namespace engine
