#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Changes the target's own opacity from its value at the start to a given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::uint8_t startOpacity = 255;
    std::uint8_t endOpacity = 255;
};

}  // namespace engine
