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

// The dialog a tap on an open level brings up: the level's number, the stars its best score has
// earned and that score, close and play. Playing replaces the map with the level scene, which plays
// the record's current level. Made from "passmode/LevelDetailLayer.ccbi"; modal. Main thread only.
class LevelDetailLayer : public BaseLayer {
public:
    enum ButtonTag { kTagClose = 0, kTagPlay = 1 };

    // A new dialog for `level`, not yet added anywhere; null when its scene file fails to load.
    static LevelDetailLayer* getLayer(int level);
    // For the loader: the bare object, before its file is read.
    static LevelDetailLayer* create();

    void onEnter() override;

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onButtonClicked(engine::Ref* sender, engine::ControlEvent event);

    int getLevel() const { return level; }

private:
    int level = 0;
    engine::RefPtr<engine::Node> layerButtons;
    engine::RefPtr<engine::Node> starLayer;
    engine::RefPtr<engine::Label> lbScoreTarget;
    engine::RefPtr<engine::Label> lbTargetType;
    engine::RefPtr<engine::Label> lbTitle;
    engine::RefPtr<engine::Label> lbBestScore;
};

class LevelDetailLayerLoader : public GameLayerLoader<LevelDetailLayer> {};

}  // namespace passmode
