#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Starts slowly and speeds up along a quarter sine wave.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);

protected:
    float ease(float t) const override;
};

}  // namespace engine
