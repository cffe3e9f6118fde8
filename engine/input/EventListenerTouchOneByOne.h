#pragma once

#include <functional>

#include "engine/input/EventListener.h"

namespace engine {

class Event;
class Touch;

// Receives touches one at a time. `onTouchBegan` answers whether the listener takes the touch;
// only a listener that took it hears its moves, end or cancellation. A swallowing listener that
// takes a touch keeps it from every listener after it. A listener without `onTouchBegan` never
// takes a touch. Handlers run on the main thread and may add or remove listeners and nodes.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { swallowTouches = swallow; }
    bool isSwallowTouches() const { return swallowTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

private:
    bool swallowTouches = false;
};

}  // namespace engine
