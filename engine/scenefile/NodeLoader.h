#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;
class NodeProperties;
class SceneReader;

// Makes the nodes of one class of a scene file and applies their properties. Registered in a
// NodeLoaderLibrary under the class name the files use; the library keeps a counted reference.
// The base class makes plain nodes and applies what every node has: "name", "tag", "z",
// "size", "anchor", "ignoreAnchor", "position", "scale", "rotation", "visible", "opacity",
// "color", "cascadeOpacity". A subclass for another node class overrides `createNode` (the
// game's loaders do only that) and, for properties of its own, `applyProperties`, reading its
// own keys first and then calling the base. Faults go into the NodeProperties; the reader reports
// them. Main thread, during a load.
class NodeLoader : public Ref {
public:
    NodeLoader() = default;

    // Makes the node of one file entry and applies its properties; null when the class could not
    // make one (the fault is in `properties`).
    Node* loadNode(Node* parent, NodeProperties& properties, SceneReader& reader);

protected:
    // A new autoreleased node of the class; null when it cannot be made.
    virtual Node* createNode(Node* parent, SceneReader& reader);
    // For classes whose nodes need some properties to be made at all (a label needs its font):
    // by default `createNode`.
    virtual Node* createNodeWithProperties(Node* parent, NodeProperties& properties,
                                           SceneReader& reader);
    virtual void applyProperties(Node* node, NodeProperties& properties, SceneReader& reader);
};

}  // namespace engine
