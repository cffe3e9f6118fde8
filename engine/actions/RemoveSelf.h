#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Removes the node from its parent (with cleanup unless asked otherwise); the last part of a
// "play, then go away" sequence.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool withCleanup);

protected:
    void execute() override;

private:
    bool cleanup = true;
};

}  // namespace engine
