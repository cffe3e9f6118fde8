/*
 * Makes mouse listeners, whose handlers start empty for the caller to set.
 */
#include "engine/input/EventListenerMouse.h"

namespace engine {

EventListenerMouse* EventListenerMouse::create() {
    return createAutoreleased<EventListenerMouse>();
}

}  // namespace engine
