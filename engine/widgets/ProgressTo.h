#pragma once

#include "engine/widgets/ProgressFromTo.h"

namespace engine {

// Moves a ProgressTimer's percentage from wherever it is at the start to a given value.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float percentage);
    bool init(float duration, float percentage);

    void startWithTarget(Node* target) override;
};

}  // namespace engine
