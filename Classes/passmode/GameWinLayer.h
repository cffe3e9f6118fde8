#pragma once

#include <functional>
#include <string>

#include "BaseLayer.h"
#include "GameLayerLoader.h"
#include "ShareCallback.h"
#include "engine/base/RefPtr.h"
#include "engine/widgets/Control.h"

namespace engine {
class Label;
}

namespace passmode {

// The dialog of a won level: the stars of the level's best score shown one after another, the
// best score and the balance, and the way on (next level, replay, back to the map). While it is
// open a successful share pays 3 coins, once per level. Made from "passmode/GameWinLayer.ccbi";
// modal. Main thread only.
class GameWinLayer : public BaseLayer, public ShareCallback {
public:
    // Tags of the children of "layerButtons".
    enum ButtonTag { kTagMap = 0, kTagNextLevel = 1, kTagReplay = 2 };
    static constexpr int kShareReward = 3;
    static constexpr int kShareSucceeded = 200;
    static constexpr float kFirstStarDelay = 0.3f;
    static constexpr float kStarInterval = 0.3f;

    // A new dialog, not yet added anywhere; null when its scene file fails to load. The level
    // scene passes 0; the number is kept and not used further.
    static GameWinLayer* getLayer(int unused);
    // For the loader: the bare object, before its file is read.
    static GameWinLayer* create();

    void onEnter() override;

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onButtonClicked(engine::Ref* sender, engine::ControlEvent event);
    // Shows the star with tag `index` of "starLayer", with its sparkle and sound.
    void onShowStar(engine::Node* node, int index);
    void onUmShared(int code, const char* platform) override;

    int number = 0;

private:
    void showCoins();

    engine::RefPtr<engine::Node> layerButtons;
    engine::RefPtr<engine::Node> starLayer;
    engine::RefPtr<engine::Label> lbScore;
    engine::RefPtr<engine::Label> lbCoins;
    engine::RefPtr<engine::Label> lbTitle;
};

class GameWinLayerLoader : public GameLayerLoader<GameWinLayer> {};

}  // namespace passmode
