/*
 * Runs one dialog for two questions, with the kind set by getLayer() deciding the picture, the
 * price and what each button does. Loading binds the scene members and styles the buttons,
 * onEnter() then fits the dialog to its kind, and onButtonClicked() acts on the level. The level
 * is found through the dialog's parent, so the dialog must be a child of the level, and that
 * lookup has to come before the dialog detaches itself.
 */
#include "passmode/GameBackLayer.h"

#include "AnalyticsEvent.h"
#include "DialogButtons.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "engine/analytics/AnalyticsStubs.h"
#include "engine/sprites/Sprite.h"
#include "passmode/CoinPurchase.h"
#include "passmode/LevelPlay.h"
#include "passmode/LevelScreens.h"

namespace passmode {

namespace {

constexpr const char* kNoMovesFrame = "text/text_no_moves.png";
constexpr const char* kSureQuitFrame = "text/text_sure_quit.png";
// The no-coins dialog goes on the level beside this one, at the level's default depth.
constexpr int kNoCoinsZOrder = 0;

}  // namespace

GameBackLayer* GameBackLayer::getLayer(int kind, LevelState* state) {
    GameBackLayer* dialog = SceneFile::loadLayer<GameBackLayer, GameBackLayerLoader>(
        "passmode/GameBack.ccbi", "GameBack");
    if (dialog != nullptr) {
        // The kind arrives after the scene file has been read, so onNodeLoaded() cannot know it
        // yet; the part that depends on it waits for onEnter().
        dialog->kind = kind;
        dialog->levelState = state;
    }
    return dialog;
}

GameBackLayer* GameBackLayer::create() {
    return createGameLayer<GameBackLayer>();
}

void GameBackLayer::onEnter() {
    BaseLayer::onEnter();
    const bool outOfMoves = kind == kKindOutOfMoves;
    if (lbText) {
        lbText->setSpriteFrame(outOfMoves ? kNoMovesFrame : kSureQuitFrame);
    }
    // Continuing costs nothing in the quit case, so the price is hidden there.
    if (nodeContinuePrice && !outOfMoves) {
        nodeContinuePrice->setVisible(false);
    }
}

std::function<void(engine::Ref*, engine::ControlEvent)> GameBackLayer::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(this, target, name,
                                sceneSelector("onButtonClicked", &GameBackLayer::onButtonClicked));
}

bool GameBackLayer::onAssignMember(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) {
    // Names are bound for the dialog itself; for any other target the answer is false.
    return target == this &&
           bindSceneMembers(node, memberName, sceneMember("layerButtons", layerButtons),
                            sceneMember("layerTargets", layerTargets),
                            sceneMember("lbText", lbText),
                            sceneMember("nodeContinuePrice", nodeContinuePrice));
}

void GameBackLayer::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    DialogButtons::styleAndLocalizeTitles(layerButtons.get());
    if (lbText) {
        lbText->setSpriteFrame(kNoMovesFrame);
    }
}

void GameBackLayer::onButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    // Closing takes the dialog off its parent while its handler still runs.
    engine::RefPtr<GameBackLayer> keepAlive(this);
    const bool outOfMoves = kind == kKindOutOfMoves;
    switch (DialogButtons::pressedTag(sender)) {
        case kTagClose:
            // Closing the quit question returns to the running level, while closing the
            // out-of-moves offer leaves for the map.
            removeFromParent();
            if (outOfMoves) {
                LevelScreens::showLevelMap();
            }
            break;
        case kTagContinue:
            if (!outOfMoves) {
                removeFromParent();
            } else {
                // The purchase runs while the event's arguments are built, so the event reports
                // its result: "confirm_no" when the coins fall short or no level is found.
                sendAnalyticsEvent("add_five_step",
                                   {{"type", buyExtraMoves() ? "confirm_yes" : "confirm_no"}});
            }
            break;
        case kTagGiveUp:
            giveUp();
            if (outOfMoves) {
                sendAnalyticsEvent("add_five_step", {{"type", "cancel"}});
            }
            break;
        default:
            break;
    }
}

void GameBackLayer::giveUp() {
    // The parent is gone after removeFromParent(), so the level has to be told first.
    if (LevelPlay* level = LevelPlay::of(getParent())) {
        level->showFinishBar(false);
    }
    removeFromParent();
}

bool GameBackLayer::buyExtraMoves() {
    // When the coins fall short this dialog stays open beneath the no-coins dialog, and the player
    // can try again.
    if (!CoinPurchase::canPayOrAskForCoins(this, kExtraMovesPrice, kNoCoinsZOrder)) {
        return false;
    }
    LevelPlay* level = LevelPlay::of(getParent());
    if (level != nullptr) {
        level->addStep(kExtraMoves);
        // Payment comes while the dialog is still attached, since the coin displays are looked for
        // above it. Without a level nothing is added and nothing is charged, but the dialog still
        // closes.
        CoinPurchase::pay(this, kExtraMovesPrice, "plus5", 1);
        engine::AnalyticsStubs::onItemUse("plus5", 1);
    }
    removeFromParent();
    return level != nullptr;
}

}  // namespace passmode
