#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Toggles the target's visibility `times` times over the duration (each blink hides for its
// first half when the target started visible) and restores the visibility it started with,
// also when stopped early.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    bool init(float duration, unsigned times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    unsigned times = 1;
    bool originalVisible = true;
};

}  // namespace engine
