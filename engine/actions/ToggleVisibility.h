#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Flips the node's visibility.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }

protected:
    void execute() override;
};

}  // namespace engine
