#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

// Multiplies the target's scale, as it is when the action starts, by a factor.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;

private:
    float factorX = 1;
    float factorY = 1;
};

}  // namespace engine
