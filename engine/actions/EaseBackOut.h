#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Overshoots the end a little and settles back onto it.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);

protected:
    float ease(float t) const override;
};

}  // namespace engine
