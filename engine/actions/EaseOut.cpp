/*
 * Creates the slow-end power ease from an action and a rate.
 */
#include "engine/actions/EaseOut.h"

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseOut>(action, rate);
}

}  // namespace engine
