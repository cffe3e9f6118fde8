#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

// Calls a function with the node the action runs on, once, on the frame its turn comes.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);

protected:
    void execute() override;

private:
    std::function<void(Node*)> function;
};

}  // namespace engine
