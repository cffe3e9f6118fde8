#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

// Calls a function once, on the frame its turn comes. The function may remove the node or stop
// its actions; both stay alive until it returns.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);

protected:
    void execute() override;

private:
    std::function<void()> function;
};

}  // namespace engine
