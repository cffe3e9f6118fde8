/*
 * Makes touch listeners, which do not swallow touches until told to.
 */
#include "engine/input/EventListenerTouchOneByOne.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

}  // namespace engine
