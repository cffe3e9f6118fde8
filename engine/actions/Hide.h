#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Makes the node invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

protected:
    void execute() override;
};

}  // namespace engine
