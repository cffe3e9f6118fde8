#pragma once

#include <string>

namespace engine {

// Told by an AnimationManager when one of its timelines has played to its end (not when it is
// stopped or replaced). Not owned by the manager; clear it before the delegate goes away. The
// delegate may start another timeline from inside the call. Main thread.
class AnimationManagerDelegate {
public:
    virtual void completedAnimationSequenceNamed(const std::string& name) = 0;

protected:
    ~AnimationManagerDelegate() = default;
};

}  // namespace engine
