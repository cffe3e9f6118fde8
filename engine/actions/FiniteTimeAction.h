#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a known duration in seconds (0 for instant actions); the parts of sequences,
// spawns and repeats are finite-time actions.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration; }

protected:
    FiniteTimeAction() = default;

    float duration = 0;
};

}  // namespace engine
