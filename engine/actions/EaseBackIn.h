#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Pulls back a little before heading for the end.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);

protected:
    float ease(float t) const override;
};

}  // namespace engine
