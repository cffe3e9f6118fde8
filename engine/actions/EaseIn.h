#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Starts slowly: progress to the power of the rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float curveRate);

protected:
    float ease(float t) const override;

private:
    float rate = 2;
};

}  // namespace engine
