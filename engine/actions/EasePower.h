#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Progress raised to a fixed power: the shared curve of EaseIn (to the power of the rate) and
// EaseOut (to the power of one over the rate).
class EasePower : public ActionEase {
protected:
    enum class Slow { AtStart, AtEnd };

    // Fails with one error line naming `className` unless the rate is positive.
    bool initWithRate(const char* className, ActionInterval* action, float rate, Slow slow);
    float ease(float t) const override;

private:
    float power = 2;
};

}  // namespace engine
