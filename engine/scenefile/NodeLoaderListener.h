#pragma once

namespace engine {

class Node;
class NodeLoader;

// Implemented by a node class of a scene file that wants to finish its own set-up once its part
// of the file is read: called with the node itself after its properties, children and members
// are in place. For the root this comes last of all, after every member and selector of the file
// was bound and the timelines were set up; the node is not yet on stage. Main thread.
class NodeLoaderListener {
public:
    virtual void onNodeLoaded(Node* node, NodeLoader* loader) = 0;

protected:
    ~NodeLoaderListener() = default;
};

}  // namespace engine
