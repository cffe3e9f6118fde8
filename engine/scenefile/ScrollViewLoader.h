#pragma once

#include "engine/scenefile/NodeLoader.h"

namespace engine {

// Loader of the class "ScrollView": a window of "viewSize" (required) onto the node entry
// "container" (an empty node when absent; its percentages are of the view), "direction"
// ("horizontal", "vertical", "both"), "bounceable", "clipping", "touchEnabled" and the
// starting "contentOffset". Plain "children" sit on the view itself, above the container.
class ScrollViewLoader : public NodeLoader {
protected:
    Node* createNodeWithProperties(Node* parent, NodeProperties& properties,
                                   SceneReader& reader) override;
    void applyProperties(Node* node, NodeProperties& properties, SceneReader& reader) override;
};

}  // namespace engine
