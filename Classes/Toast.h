#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

// The short message that shows over a screen and goes away by itself: the toast picture with
// one line of text, at (160, 100) and z-order 1000. It fades in over 0.25 s, stays for the
// time asked, fades out over 0.25 s and is then removed. Main thread only.
class Toast {
public:
    static constexpr int kZOrder = 1000;
    static constexpr float kFadeSeconds = 0.25f;

    // The toast of a screen or dialog: it hangs under the owner's parent, so it outlives the
    // owner closing, and the owner is kept alive until its `onToastDismiss(toast)` has run.
    // Nothing happens when the owner has no parent.
    template <typename Owner>
    static void show(Owner* owner, const std::string& text, float seconds,
                     const engine::Color3B& textColor = engine::Color3B::white()) {
        engine::Node* parent = owner->getParent();
        if (parent == nullptr) {
            return;
        }
        engine::RefPtr<Owner> keepAlive(owner);
        present(parent, text, seconds, textColor,
                [keepAlive](engine::Node* toast) { keepAlive->onToastDismiss(toast); });
    }

    // The classic scene's shorter form: straight into `parent`, white text, removes itself.
    static void showIn(engine::Node* parent, const std::string& text, float seconds);

    // What an owner's `onToastDismiss` does: takes the toast off the screen.
    static void dismiss(engine::Node* toast);

private:
    static void present(engine::Node* parent, const std::string& text, float seconds,
                        const engine::Color3B& textColor,
                        std::function<void(engine::Node*)> onFinished);
};
