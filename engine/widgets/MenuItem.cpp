#include "engine/widgets/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    return createAutoreleased<MenuItem>(std::move(callback));
}

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool MenuItem::init(Callback value) {
    if (!Node::init()) {
        return false;
    }
    callback = std::move(value);
    return true;
}

void MenuItem::setEnabled(bool value) {
    enabled = value;
    markSceneChanged();
}

void MenuItem::selected() {
    held = true;
}

void MenuItem::unselected() {
    held = false;
}

void MenuItem::activate() {
    if (!enabled || !callback) {
        return;
    }
    RefPtr<MenuItem> keepAlive(this);
    // A copy, so a callback that replaces itself does not destroy the function it runs in.
    Callback call = callback;
    call(this);
}

}  // namespace engine
