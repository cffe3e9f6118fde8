#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an inner action along a different curve of progress. The curve may overshoot in between
// but the ends are pinned: the inner action starts at progress 0 and lands exactly on 1. The
// inner action is retained for the ease's whole life.
class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* action);
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // The curve bends the inner action's clock, so only an inner action without parts keeps its
    // single event, the end; otherwise the next event may be any moment.
    double nextEventAfter(double time) const override;

    ActionInterval* getInnerAction() const { return inner; }

protected:
    // The curve for 0 < t < 1.
    virtual float ease(float t) const = 0;

private:
    ActionInterval* inner = nullptr;  // retained
};

}  // namespace engine
