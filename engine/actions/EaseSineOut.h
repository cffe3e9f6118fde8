#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Starts fast and slows down along a quarter sine wave.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);

protected:
    float ease(float t) const override;
};

}  // namespace engine
