#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales the target to a factor (uniform, or separately along x and y).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX = 1;
    float endY = 1;
    float startX = 1;
    float startY = 1;
};

}  // namespace engine
