#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Makes the node visible.
class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

protected:
    void execute() override;
};

}  // namespace engine
