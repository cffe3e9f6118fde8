#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/base/Ref.h"

// One row of a class's table of selectors: the name a scene file gives a handler and the
// class's method that handles it.
template <typename Owner, typename... Args>
struct SceneSelectorRow {
    const char* name;
    void (Owner::*handler)(Args...);
};

template <typename Owner, typename... Args>
SceneSelectorRow<Owner, Args...> sceneSelector(const char* name, void (Owner::*handler)(Args...)) {
    return {name, handler};
}

// The selector resolution of a screen or dialog class from its table of selectors, rows written
// at the call: when `target` is `owner` and a row is named `name` (exact, case-sensitive), a
// handler that calls the row's method on the owner; null otherwise. The handler holds no counted
// reference: the buttons that keep it are the owner's own nodes. Main thread only.
template <typename Owner, typename... Args, typename... MoreRows>
std::function<void(Args...)> resolveSceneSelector(Owner* owner, engine::Ref* target,
                                                  const std::string& name,
                                                  const SceneSelectorRow<Owner, Args...>& first,
                                                  const MoreRows&... more) {
    if (target != owner) {
        return nullptr;
    }
    for (const SceneSelectorRow<Owner, Args...>& row : {first, more...}) {
        if (name == row.name) {
            return [owner, handler = row.handler](Args... args) { (owner->*handler)(args...); };
        }
    }
    return nullptr;
}
