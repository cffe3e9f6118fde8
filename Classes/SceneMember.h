#pragma once

#include <string>
#include <type_traits>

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
constexpr const char* sceneMemberKindName() {
    if constexpr (std::is_same_v<Kind, engine::Label>) {
        return "label";
    } else if constexpr (std::is_same_v<Kind, engine::Sprite>) {
        return "sprite";
    } else if constexpr (std::is_same_v<Kind, engine::Menu>) {
        return "menu";
    } else if constexpr (std::is_same_v<Kind, engine::Layer>) {
        return "layer";
    } else if constexpr (std::is_same_v<Kind, engine::LayerColor>) {
        return "colour layer";
    } else if constexpr (std::is_same_v<Kind, engine::ControlButton>) {
        return "button";
    } else {
        static_assert(std::is_same_v<Kind, engine::Node>, "a member kind without a name");
        return "node";
    }
}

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
        reportSceneMemberKind(memberName, sceneMemberKindName<Kind>(), file, function, line);
    }
    member = bound;
    return true;
}

// One row of a class's table of members: the name the scene file gives the node and the member
// it fills, with the place of the row, which an error line about the member names.
template <typename Kind>
struct SceneMemberRow {
    const char* name;
    engine::RefPtr<Kind>* member;
    const char* file;
    const char* function;
    int line;
};

template <typename Kind>
SceneMemberRow<Kind> sceneMember(const char* name, engine::RefPtr<Kind>& member,
                                 const char* file = __builtin_FILE(),
                                 const char* function = __builtin_FUNCTION(),
                                 int line = __builtin_LINE()) {
    return {name, &member, file, function, line};
}

// The member binding of a class from its table of members, rows written at the call: binds the
// node to the row named `memberName` as bindSceneMember does and answers true, or answers false
// when no row has that name (exact, case-sensitive).
template <typename... Kinds>
bool bindSceneMembers(engine::Node* node, const std::string& memberName,
                      const SceneMemberRow<Kinds>&... rows) {
    auto bindIfNamed = [node, &memberName](const auto& row) {
        return memberName == row.name &&
               bindSceneMember(node, *row.member, memberName, row.file, row.function, row.line);
    };
    return (bindIfNamed(rows) || ...);
}
