#pragma once

#include <functional>
#include <string>

#include "engine/widgets/Control.h"

namespace engine {

class Node;

// Implemented by a scene file's root class (or the reader's owner) to hand out the handlers that
// the file's menu items and control buttons name by selector. Called once per item while the file
// is read; `target` is the object the file binds the selector to (the root, or the owner), so an
// implementation first checks it is itself. Null means "not mine": the item is left without a
// handler and the reader logs it. Timeline callbacks are resolved the same way through
// `onResolveCallFuncSelector`, which answers null unless a class overrides it. Main thread.
class SelectorResolver {
public:
    virtual std::function<void(Ref*)> onResolveMenuItemSelector(Ref* target,
                                                                const std::string& name) = 0;
    // The handler is called with the button as sender when a press is released inside it.
    virtual std::function<void(Ref*, ControlEvent)> onResolveControlSelector(
        Ref* target, const std::string& name) = 0;
    // The node passed to the handler is the root of the timeline's file.
    virtual std::function<void(Node*)> onResolveCallFuncSelector(Ref* target,
                                                                 const std::string& name);

protected:
    ~SelectorResolver() = default;
};

}  // namespace engine
