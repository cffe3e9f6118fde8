#pragma once

#include "engine/actions/EasePower.h"

namespace engine {

// Ends slowly: progress to the power of one over the rate.
class EaseOut : public EasePower {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) {
        return initWithRate("EaseOut", action, rate, Slow::AtEnd);
    }
};

}  // namespace engine
