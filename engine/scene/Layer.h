#pragma once

#include "engine/input/EventKeyboard.h"
#include "engine/scene/Node.h"

namespace engine {

class EventListenerKeyboard;

// A full-screen container: anchored at its centre, which it ignores for positioning, and as
// large as the window (in design points) when created. With the keyboard enabled, its own
// onKeyPressed/onKeyReleased hear keys (the back key) while it is running and visible.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardListener != nullptr; }
    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);

private:
    // Owned by the event dispatcher, which drops it when the layer dies.
    EventListenerKeyboard* keyboardListener = nullptr;
};

}  // namespace engine
