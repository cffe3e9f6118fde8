#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

// The parts of a sequence or a spawn: finite-time actions the group retains for its whole life.
class ActionGroup : public ActionInterval {
public:
    ~ActionGroup() override;

protected:
    // Takes the parts; false with one error line naming `className` when the list is empty or
    // holds a null action.
    bool initParts(const char* className, const std::vector<FiniteTimeAction*>& actions);

    std::vector<FiniteTimeAction*> parts;  // retained
};

}  // namespace engine
