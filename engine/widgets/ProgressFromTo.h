#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Moves a ProgressTimer's percentage from one value to another over the duration. On any
// other target it does nothing.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);

    void update(float t) override;

protected:
    float from = 0;
    float to = 100;
};

}  // namespace engine
