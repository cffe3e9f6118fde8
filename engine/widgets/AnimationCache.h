#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/widgets/Animation.h"

namespace engine {

// Animations kept by name for the life of the process (or until removed); the cache holds one
// reference to each. Main thread only.
class AnimationCache {
public:
    static AnimationCache& getInstance();

    // Replaces an animation of the same name.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is none of that name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();

private:
    AnimationCache() = default;

    std::map<std::string, RefPtr<Animation>> animations;
};

}  // namespace engine
