#pragma once

#include <functional>
#include <string>

#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoaderListener.h"
#include "engine/scenefile/SelectorResolver.h"
#include "engine/widgets/Control.h"

// The base of every screen and dialog made from a scene file: the reader's three interfaces with
// the answers of a class that binds nothing, so a class overrides only the callbacks it uses.
// By default no selector resolves (null), no member is taken (false, which the reader logs) and
// nothing happens once the file is read. Main thread only, as the reader is.
class SceneFileOwner : public engine::SelectorResolver,
                       public engine::MemberAssigner,
                       public engine::NodeLoaderListener {
public:
    std::function<void(engine::Ref*)> onResolveMenuItemSelector(engine::Ref* target,
                                                                const std::string& name) override;
    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    SceneFileOwner() = default;
    ~SceneFileOwner() = default;
};
