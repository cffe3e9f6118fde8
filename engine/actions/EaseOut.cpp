#include "engine/actions/EaseOut.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseOut>(action, rate);
}

bool EaseOut::init(ActionInterval* action, float curveRate) {
    if (curveRate <= 0) {
        logError("EaseOut::create: the rate must be positive, not %g", curveRate);
        return false;
    }
    rate = curveRate;
    return ActionEase::init(action);
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1 / rate);
}

}  // namespace engine
