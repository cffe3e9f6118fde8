#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Base of actions that happen at once: the first step (or the first update of a compound
// action) performs `execute` exactly once per start, whatever progress it is given.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done; }
    void step(double dt) override;
    void update(float t) override;

protected:
    ActionInstant() = default;
    virtual void execute() = 0;

private:
    bool done = false;
};

}  // namespace engine
