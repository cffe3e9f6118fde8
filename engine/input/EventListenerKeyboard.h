#pragma once

#include <functional>

#include "engine/input/EventKeyboard.h"
#include "engine/input/EventListener.h"

namespace engine {

// Receives key presses and releases. Every enabled listener hears a key in dispatch order until
// one calls `stopPropagation` on the event; one registered for a node only while the node is
// running and visible.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    bool init() { return true; }

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine
