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

// The add-lives dialog of the level map: one life for 5 coins or full lives for 20, both offers
// switched off while lives are full. Too few coins open the no-coins dialog beside it. After a
// purchase the coin displays below it show the new balance. Made from
// "passmode/AddHeartLayer.ccbi"; modal. Main thread only.
class AddHeartLayer : public BaseLayer {
public:
    // Tags of the children of "layerButtons".
    enum ButtonTag { kTagClose = 0, kTagFullLives = 1, kTagOneLife = 2 };
    static constexpr int kOneLifePrice = 5;
    static constexpr int kFullLivesPrice = 20;
    static constexpr int kNoCoinsZOrder = 100;

    // A new dialog, not yet added anywhere; null when its scene file fails to load.
    static AddHeartLayer* getLayer();
    // For the loader: the bare object, before its file is read.
    static AddHeartLayer* create();

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onButtonClicked(engine::Ref* sender, engine::ControlEvent event);

private:
    void buyOneLife();
    void buyFullLives();
    void disableOffers();

    engine::RefPtr<engine::Node> layerButtons;
    engine::RefPtr<engine::Label> lbInfo;
};

class AddHeartLayerLoader : public GameLayerLoader<AddHeartLayer> {};

}  // namespace passmode
