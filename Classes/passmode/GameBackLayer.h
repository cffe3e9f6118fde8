#pragma once

#include <functional>
#include <string>

#include "BaseLayer.h"
#include "GameLayerLoader.h"
#include "engine/base/RefPtr.h"
#include "engine/widgets/Control.h"

namespace engine {
class Sprite;
}

namespace passmode {

struct LevelState;

// The dialog a running level opens in two cases, told apart by its kind: the quit confirmation
// (kKindQuit) when the player leaves a level after its first move, and the out-of-moves offer
// (kKindOutOfMoves) of five more moves for three coins. It acts on the level below it through
// LevelPlay. Modal, so that no tap reaches the board while it asks. Made from
// "passmode/GameBack.ccbi". Main thread only.
class GameBackLayer : public BaseLayer {
public:
    static constexpr int kKindQuit = 1;
    static constexpr int kKindOutOfMoves = 2;
    // Tags of the children of "layerButtons".
    enum ButtonTag { kTagClose = 0, kTagContinue = 1, kTagGiveUp = 2 };
    static constexpr int kExtraMoves = 5;
    static constexpr int kExtraMovesPrice = 3;

    // A new dialog of that kind holding the level's state (owned by the level scene), not yet
    // added anywhere; null when its scene file fails to load.
    static GameBackLayer* getLayer(int kind, LevelState* state);
    // For the loader: the bare object, before its file is read.
    static GameBackLayer* create();

    void onEnter() override;

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onButtonClicked(engine::Ref* sender, engine::ControlEvent event);

    int kind = 0;
    // Kept for the level scene; the dialog shows nothing from it.
    LevelState* levelState = nullptr;

private:
    void giveUp();
    // Answers whether the moves were bought.
    bool buyExtraMoves();

    engine::RefPtr<engine::Node> layerButtons;
    engine::RefPtr<engine::Node> layerTargets;
    engine::RefPtr<engine::Sprite> lbText;
    engine::RefPtr<engine::Node> nodeContinuePrice;
};

class GameBackLayerLoader : public GameLayerLoader<GameBackLayer> {};

}  // namespace passmode
