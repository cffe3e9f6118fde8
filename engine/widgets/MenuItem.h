#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

// Something a Menu can press: enabled or not, selected while a finger holds it, and a callback
// fired with the item as sender when a press is released inside it. The callback may remove
// the item or its menu; the item stays alive until the callback returns. Anchored at its
// centre. Main thread only.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create(Callback callback = nullptr);

    MenuItem();
    using Node::init;
    bool init(Callback callback);

    void setCallback(Callback value) { callback = std::move(value); }
    virtual void setEnabled(bool value);
    bool isEnabled() const { return enabled; }
    bool isSelected() const { return held; }
    // Called by the menu as a press begins or slides back in, and as it slides off or ends.
    virtual void selected();
    virtual void unselected();
    // Fires the callback when enabled.
    virtual void activate();

private:
    Callback callback;
    bool enabled = true;
    bool held = false;
};

}  // namespace engine
