#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ActionInterval;

// Runs an action again and again until stopped. Cycle boundaries are kept in engine time, so the
// period stays exact over any number of cycles. The action is retained for the repeat's whole
// life.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(double dt) override;
    // Never part of a timed compound; progress means nothing to it.
    void update(float) override {}
    double secondsToNextEvent() const override;

private:
    ActionInterval* inner = nullptr;  // retained
    double cycleTime = 0;
};

}  // namespace engine
