#pragma once

#include "engine/base/Ref.h"

namespace engine {

class EventDispatcher;
class Node;

// Base of the input listeners. The dispatcher retains a listener from its registration until it
// is removed (or its node dies); a listener belongs to one registration at a time. Main thread
// only; handlers may add and remove listeners while they run.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Mouse };

    Type getType() const { return type; }
    // A disabled listener stays registered but receives nothing.
    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }
    bool isRegistered() const { return registered; }
    // The node of a scene-graph registration, null for a fixed priority.
    Node* getSceneGraphNode() const { return node; }
    int getFixedPriority() const { return fixedPriority; }

protected:
    explicit EventListener(Type type) : type(type) {}

private:
    friend class EventDispatcher;

    Type type;
    bool enabled = true;
    bool registered = false;
    Node* node = nullptr;
    int fixedPriority = 0;
    unsigned serial = 0;
};

}  // namespace engine
