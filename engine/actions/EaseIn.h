#pragma once

#include "engine/actions/EasePower.h"

namespace engine {

// Starts slowly: progress to the power of the rate.
class EaseIn : public EasePower {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) {
        return initWithRate("EaseIn", action, rate, Slow::AtStart);
    }
};

}  // namespace engine
