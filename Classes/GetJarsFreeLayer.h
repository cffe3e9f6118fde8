#pragma once

#include <functional>
#include <string>

#include "BaseLayer.h"
#include "GameLayerLoader.h"
#include "engine/base/RefPtr.h"
#include "engine/widgets/Control.h"

namespace engine {
class Label;
}

// The free-coins dialog: one text telling the player how coins are earned in play, and a
// button that closes it (tag 0). Made from "GetJarsFreeLayer.ccbi"; modal. Main thread only.
class GetJarsFreeLayer : public BaseLayer {
public:
    static constexpr int kTagClose = 0;

    // A new dialog, not yet added anywhere; null when its scene file fails to load.
    static GetJarsFreeLayer* getLayer();
    // For the loader: the bare object, before its file is read.
    static GetJarsFreeLayer* create();

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onButtonClicked(engine::Ref* sender, engine::ControlEvent event);

private:
    engine::RefPtr<engine::Node> nodes;
    engine::RefPtr<engine::Label> txtInfo;
};

class GetJarsFreeLayerLoader : public GameLayerLoader<GetJarsFreeLayer> {};
