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

namespace passmode {

// The dialog of a lost level: retry (with a life left), go on to the next level, or back to the
// map. Made from "passmode/GameFailLayer.ccbi"; modal. Main thread only.
class GameFailLayer : public BaseLayer {
public:
    // Tags of the children of "layerButtons".
    enum ButtonTag { kTagMap = 0, kTagRetry = 1, kTagNextLevel = 2 };

    // A new dialog, not yet added anywhere; null when its scene file fails to load.
    static GameFailLayer* getLayer();
    // For the loader: the bare object, before its file is read.
    static GameFailLayer* create();

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onButtonClicked(engine::Ref* sender, engine::ControlEvent event);

private:
    engine::RefPtr<engine::Node> layerButtons;
    engine::RefPtr<engine::Label> lbTitle;
};

class GameFailLayerLoader : public GameLayerLoader<GameFailLayer> {};

}  // namespace passmode
