#pragma once

namespace engine {

class Node;

// What a listener is told about besides the touch or key itself. Lives on the dispatcher's
// stack for one dispatch: handlers must not keep it.
class Event {
public:
    enum class Type { Touch, Keyboard };

    explicit Event(Type type) : type(type) {}
    virtual ~Event() = default;

    Type getType() const { return type; }
    // Keeps the event from the listeners after the current one.
    void stopPropagation() { stopped = true; }
    bool isStopped() const { return stopped; }
    // The node of the scene-graph listener being called (null for fixed priorities).
    Node* getCurrentTarget() const { return currentTarget; }
    void setCurrentTarget(Node* node) { currentTarget = node; }

private:
    Type type;
    bool stopped = false;
    Node* currentTarget = nullptr;
};

}  // namespace engine
