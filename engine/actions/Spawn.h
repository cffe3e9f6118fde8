#pragma once

#include <vector>

#include "engine/actions/ActionGroup.h"

namespace engine {

// Runs its actions at the same time; it lasts as long as the longest, and each part ends on its
// own end value at its own duration.
class Spawn : public ActionGroup {
public:
    // Null when the list is empty or holds a null action (one error line).
    template <typename... Actions>
    static Spawn* create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    double nextEventAfter(double time) const override;

private:
    std::vector<bool> running;
};

}  // namespace engine
