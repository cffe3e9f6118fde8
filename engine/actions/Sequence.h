#pragma once

#include <vector>

#include "engine/actions/ActionGroup.h"

namespace engine {

// Runs its actions one after the other. Each part starts when its turn comes (so a move by a
// distance starts from where the previous part left the node), time left over at the end of one
// part flows into the next, and an instant part runs on the very frame its turn comes.
class Sequence : public ActionGroup {
public:
    // Null when the list is empty or holds a null action (one error line).
    template <typename... Actions>
    static Sequence* create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    double nextEventAfter(double time) const override;

private:
    std::vector<double> partEnds;  // when each part ends, from the sequence's start
    std::size_t current = 0;
    bool currentStarted = false;
};

}  // namespace engine
