#pragma once

#include <functional>

#include "engine/input/EventListener.h"
#include "engine/math/Geometry.h"

namespace engine {

// Hears a mouse pointer that moves over the screen without a button held (a held button is a
// touch) and its leaving the screen, in design points. Every enabled listener hears each move in
// dispatch order; one registered for a node only while the node is running and visible. Touch
// screens send none of these.
class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();
    bool init() { return true; }

    std::function<void(const Vec2& location)> onMouseMove;
    std::function<void()> onMouseLeave;

    EventListenerMouse() : EventListener(Type::Mouse) {}
};

}  // namespace engine
