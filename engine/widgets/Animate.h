#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/widgets/Animation.h"

namespace engine {

// Plays an Animation on a Sprite: over the animation's duration times its loops, the sprite
// shows each frame from the moment its delay units begin; the last frame at the end, or the
// frame the sprite had at the start when the animation restores it (also when stopped early).
// On a target that is not a sprite it does nothing. Retains the animation.
class Animate : public ActionInterval {
public:
    // Null (one error line) without an animation or without frames.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return animation.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    RefPtr<Animation> animation;
    RefPtr<SpriteFrame> originalFrame;
    int shownFrame = -1;
};

}  // namespace engine
