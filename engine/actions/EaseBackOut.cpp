/*
 * Eases an action along a cubic that rises above 1 before the end.
 */
#include "engine/actions/EaseBackOut.h"

#include <cmath>

namespace engine {

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createAutoreleased<EaseBackOut>(action);
}

float EaseBackOut::ease(float t) const {
    const float overshoot = 1.70158f;
    const float u = t - 1;
    // At t = 0.5, u is −0.5 and the result is about 1.088.
    return u * u * ((overshoot + 1) * u + overshoot) + 1;
}

}  // namespace engine
