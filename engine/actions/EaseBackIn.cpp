/*
 * Eases an action along a cubic that first dips below 0.
 */
#include "engine/actions/EaseBackIn.h"

#include <cmath>

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createAutoreleased<EaseBackIn>(action);
}

float EaseBackIn::ease(float t) const {
    const float overshoot = 1.70158f;
    // At t = 0.5 this gives 0.25 × (1.351 − 1.702), about −0.088.
    return t * t * ((overshoot + 1) * t - overshoot);
}

}  // namespace engine
