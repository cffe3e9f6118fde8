#pragma once

#include <string>

namespace engine {

class Node;
class Ref;

// Implemented by a scene file's root class (or the reader's owner) to take the named nodes of
// the file. Called once per named node, after the node and its children are built, on the main
// thread during the load; `target` is the object the file binds the member to (the root, or the
// owner), so an implementation first checks it is itself. Answer true when the member was taken;
// false means the name (or the node's kind) was not what this class expects, and the reader
// logs it. The node is owned by its parent; keep a counted reference if it must outlive it.
class MemberAssigner {
public:
    virtual bool onAssignMember(Ref* target, const std::string& memberName, Node* node) = 0;

protected:
    ~MemberAssigner() = default;
};

}  // namespace engine
