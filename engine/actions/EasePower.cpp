/*
 * Bends progress by a power fixed at setup.
 */
#include "engine/actions/EasePower.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

bool EasePower::initWithRate(const char* className, ActionInterval* action, float rate, Slow slow) {
    if (rate <= 0) {
        logError("%s::create: the rate must be positive, not %g", className, rate);
        return false;
    }
    // Rate 2 gives power 2 for a slow start (0.5 becomes 0.25) and power 0.5 for a slow end (0.5
    // becomes about 0.71).
    power = slow == Slow::AtStart ? rate : 1 / rate;
    return ActionEase::init(action);
}

float EasePower::ease(float t) const {
    return std::pow(t, power);
}

}  // namespace engine
