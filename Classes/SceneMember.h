#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class ControlButton;
class Label;
class Layer;
class LayerColor;
class Menu;
class Sprite;
}  // namespace engine

// How an error line names the kind of node a member expects.
template <typename Kind>
struct SceneMemberKind;
template <>
struct SceneMemberKind<engine::Node> {
    static constexpr const char* name = "node";
};
template <>
struct SceneMemberKind<engine::Label> {
    static constexpr const char* name = "label";
};
template <>
struct SceneMemberKind<engine::Sprite> {
    static constexpr const char* name = "sprite";
};
template <>
struct SceneMemberKind<engine::Menu> {
    static constexpr const char* name = "menu";
};
template <>
struct SceneMemberKind<engine::Layer> {
    static constexpr const char* name = "layer";
};
template <>
struct SceneMemberKind<engine::LayerColor> {
    static constexpr const char* name = "colour layer";
};
template <>
struct SceneMemberKind<engine::ControlButton> {
    static constexpr const char* name = "button";
};

// The error line of a member whose node is missing or of another kind. `file` is the class's
// source file, named in the line as "Classes/…" without its extension.
void reportSceneMemberKind(const std::string& memberName, const char* kindName, const char* file,
                           const char* function, int line);

// Binds one named node of a scene file to a member of a screen or dialog class, from the
// class's member-binding callback. The member keeps a counted reference to its node (dropping
// the one it held before). A node that is missing or not of the member's kind leaves the
// member null and logs one error line naming the class's source file ("Classes/PauseLayer"),
// the binding function and the line of the call, which the defaults capture where it is
// called. Answers true: the name was the class's own, whatever node came with it. Main thread.
template <typename Kind>
bool bindSceneMember(engine::Node* node, engine::RefPtr<Kind>& member,
                     const std::string& memberName, const char* file = __builtin_FILE(),
                     const char* function = __builtin_FUNCTION(), int line = __builtin_LINE()) {
    Kind* bound = dynamic_cast<Kind*>(node);
    if (bound == nullptr) {
        reportSceneMemberKind(memberName, SceneMemberKind<Kind>::name, file, function, line);
    }
    member = bound;
    return true;
}
