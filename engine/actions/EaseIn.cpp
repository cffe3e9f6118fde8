/*
 * Creates the slow-start power ease from an action and a rate.
 */
#include "engine/actions/EaseIn.h"

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseIn>(action, rate);
}

}  // namespace engine
