#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/SpriteFrame.h"

namespace engine {

// A frame animation: sprite frames shown in turn, each for its delay units times the delay per
// unit, played `loops` times; optionally the sprite shows its original frame again at the end.
// Retains its frames. Shared by counted references (the AnimationCache keeps one). Main thread
// only.
class Animation : public Ref {
public:
    struct Frame {
        RefPtr<SpriteFrame> spriteFrame;
        float delayUnits = 1;
    };

    static Animation* create();
    // Each frame one unit long; null frames are skipped with one error line.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops = 1);

    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    const std::vector<Frame>& getFrames() const { return frames; }

    float getDelayPerUnit() const { return delayPerUnit; }
    void setDelayPerUnit(float seconds);
    unsigned getLoops() const { return loops; }
    // 0 counts as 1: an animation plays at least once.
    void setLoops(unsigned value) { loops = value == 0 ? 1 : value; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool value) { restoreOriginalFrame = value; }

    float getTotalDelayUnits() const;
    // Seconds of one loop.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit; }

private:
    std::vector<Frame> frames;
    float delayPerUnit = 0;
    unsigned loops = 1;
    bool restoreOriginalFrame = false;
};

}  // namespace engine
