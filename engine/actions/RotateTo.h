#pragma once

#include "engine/actions/RotateBy.h"

namespace engine {

// Turns the target to an angle in degrees, the short way round, ending exactly on that angle.
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;

private:
    float destination = 0;
};

}  // namespace engine
