#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action a number of times in a row; each cycle restarts it from the target's state at
// the end of the previous one, and time left over flows into the next cycle. The action is
// retained for the repeat's whole life.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    double nextEventAfter(double time) const override;

private:
    FiniteTimeAction* inner = nullptr;  // retained
    unsigned times = 0;
    unsigned cycle = 0;
    bool innerRunning = false;
};

}  // namespace engine
