/*
 * Makes keyboard listeners, whose handlers start empty for the caller to set.
 */
#include "engine/input/EventListenerKeyboard.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>();
}

}  // namespace engine
