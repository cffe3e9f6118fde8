#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Does nothing for a while; the spacer of sequences.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
};

}  // namespace engine
