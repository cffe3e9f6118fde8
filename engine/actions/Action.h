#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over engine time. The action manager retains an action while
// it runs and drives it once per frame with `step`; compound actions drive their parts with
// `update`. The target is not owned: it is retained by the manager while the action steps.
// Every action's `create` answers it autoreleased; actions are made, run and stopped on the main
// thread only, from inside callbacks (of actions, schedules, touches) too.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Called when the action starts on a target (again for every cycle of a repeat).
    virtual void startWithTarget(Node* target);
    // Called once the action is done or stopped; the target must not be used afterwards.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by `dt` seconds of engine time.
    virtual void step(double dt) = 0;
    // Sets the state at progress `t` (0 at the start, 1 at the end; eased curves may overshoot).
    virtual void update(float t) = 0;
    // Seconds until the action next does something that smooth change does not (it ends, or a
    // part of it starts or ends), so a frame-exact fast-forward may skip the frames before it;
    // 0 when that is not known.
    virtual double secondsToNextEvent() const { return 0; }

    Node* getTarget() const { return target; }
    int getTag() const { return tag; }
    void setTag(int value) { tag = value; }

protected:
    Action() = default;

    Node* target = nullptr;

private:
    int tag = kInvalidTag;
};

}  // namespace engine
