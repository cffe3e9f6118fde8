#pragma once

#include "engine/input/Event.h"

namespace engine {

// The event of a one-by-one touch callback: which phase it belongs to.
class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    explicit EventTouch(EventCode code) : Event(Type::Touch), code(code) {}
    EventCode getEventCode() const { return code; }

private:
    EventCode code;
};

}  // namespace engine
