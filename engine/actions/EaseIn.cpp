#include "engine/actions/EaseIn.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseIn>(action, rate);
}

bool EaseIn::init(ActionInterval* action, float curveRate) {
    if (curveRate <= 0) {
        logError("EaseIn::create: the rate must be positive, not %g", curveRate);
        return false;
    }
    rate = curveRate;
    return ActionEase::init(action);
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate);
}

}  // namespace engine
