#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a known duration in seconds (0 for instant actions); the parts of sequences,
// spawns and repeats are finite-time actions.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration; }
    // On the action's own clock (seconds from its start): the first moment after `time` at which
    // it ends or one of its parts starts or ends. A single smooth change has only its end.
    virtual double nextEventAfter(double) const { return duration; }

protected:
    FiniteTimeAction() = default;

    float duration = 0;
};

}  // namespace engine
