/*
 * Keeps one process-wide table of named animations, from which entries are added, looked up and
 * removed.
 */
#include "engine/widgets/AnimationCache.h"

#include "engine/base/Log.h"

namespace engine {

AnimationCache& AnimationCache::getInstance() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        logError("AnimationCache: null animation for '%s'", name.c_str());
        return;
    }
    animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto found = animations.find(name);
    // The caller gets a plain pointer and must retain the animation itself if it has to outlive
    // its removal or replacement here.
    return found == animations.end() ? nullptr : found->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    animations.erase(name);
}

void AnimationCache::removeAllAnimations() {
    animations.clear();
}

}  // namespace engine
