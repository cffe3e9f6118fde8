#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Base of actions that take a duration. Subclasses capture their start state in
// `startWithTarget` (calling the base first) and set the state for progress t in `update`; at
// t = 1 they must land exactly on their end value. A frame animation, for example, only needs
// to show frame ⌊t × count⌋ (the last one at t = 1) in `update`.
//
// Timing: elapsed time is counted in engine seconds and compared with the duration within a
// tenth of a millisecond, so at 60 frames per second an action of d seconds finishes exactly
// on frame round(d × 60), whatever rounding the sum of frame times carries. A duration of 0
// finishes on its first step.
class ActionInterval : public FiniteTimeAction {
public:
    // Time differences below this count as equal.
    static constexpr double kTimeEpsilon = 1e-4;

    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(double dt) override;
    double secondsToNextEvent() const override;

    double getElapsed() const { return elapsed; }

protected:
    ActionInterval() = default;
    bool initWithDuration(float seconds);

private:
    double elapsed = 0;
    bool started = false;
};

}  // namespace engine
