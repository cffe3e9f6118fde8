#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Ends slowly: progress to the power of one over the rate.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float curveRate);

protected:
    float ease(float t) const override;

private:
    float rate = 2;
};

}  // namespace engine
