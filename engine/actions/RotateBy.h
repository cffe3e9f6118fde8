#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target by an angle in degrees (clockwise) from its rotation at the start.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float angle = 0;
    float startAngle = 0;
    float endAngle = 0;
};

}  // namespace engine
