/*
 * Sells lives for coins, either one or a refill up to the maximum. Loading binds the nodes, sets
 * the texts and switches the offers off if the lives are already full. A press is told apart by
 * tag, and each purchase checks the lives, then the coins, then gives the lives and takes the
 * payment. One life leaves the dialog open, while a full refill closes it.
 */
#include "passmode/AddHeartLayer.h"

#include "AnalyticsEvent.h"
#include "DialogButtons.h"
#include "LocalizedString.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/Label.h"
#include "engine/widgets/ControlButton.h"
#include "passmode/CoinPurchase.h"
#include "passmode/PassGameData.h"

namespace passmode {

namespace {

bool livesAreFull() {
    // At or above the maximum counts as full, so a count that is already higher is not sold more.
    return PassGameData::getInstance()->getLifeCount() >= PassGameData::kMaxLives;
}

}  // namespace

AddHeartLayer* AddHeartLayer::getLayer() {
    return SceneFile::loadLayer<AddHeartLayer, AddHeartLayerLoader>("passmode/AddHeartLayer.ccbi",
                                                                    "AddHeartLayer");
}

AddHeartLayer* AddHeartLayer::create() {
    return createGameLayer<AddHeartLayer>();
}

std::function<void(engine::Ref*, engine::ControlEvent)> AddHeartLayer::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(this, target, name,
                                sceneSelector("onButtonClicked", &AddHeartLayer::onButtonClicked));
}

bool AddHeartLayer::onAssignMember(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) {
    return target == this &&
           bindSceneMembers(node, memberName, sceneMember("layerButtons", layerButtons),
                            sceneMember("lbInfo", lbInfo));
}

void AddHeartLayer::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    DialogButtons::styleAndLocalizeTitles(layerButtons.get());
    if (lbInfo) {
        lbInfo->setString(LocalizedString("heart_info", nullptr));
    }
    if (livesAreFull()) {
        disableOffers();
    }
}

void AddHeartLayer::onButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    // A full refill closes the dialog while its handler still runs.
    engine::RefPtr<AddHeartLayer> keepAlive(this);
    switch (DialogButtons::pressedTag(sender)) {
        case kTagClose:
            removeFromParent();
            break;
        case kTagFullLives:
            buyFullLives();
            break;
        case kTagOneLife:
            buyOneLife();
            break;
        default:
            break;
    }
}

void AddHeartLayer::buyOneLife() {
    // The lives are checked first, so a player who is full is neither charged nor asked to get
    // coins.
    if (!livesAreFull() && CoinPurchase::canPayOrAskForCoins(this, kOneLifePrice, kNoCoinsZOrder)) {
        PassGameData::getInstance()->addLifeCount(1);
        CoinPurchase::pay(this, kOneLifePrice, "heart", 1);
        // The life just bought may have been the last that fits, and the dialog stays open, so the
        // offers are checked again.
        if (livesAreFull()) {
            disableOffers();
        }
    }
    // Sent for each press of this offer, whether or not a life was bought.
    sendAnalyticsEvent("add_heart", {{"type", "one"}});
}

void AddHeartLayer::buyFullLives() {
    // Kept in a variable because the refill itself makes livesAreFull() true; asking again
    // afterwards could not tell a purchase from a refusal.
    const bool bought =
        !livesAreFull() && CoinPurchase::canPayOrAskForCoins(this, kFullLivesPrice, kNoCoinsZOrder);
    if (bought) {
        PassGameData::getInstance()->setLifeCount(PassGameData::kMaxLives);
        CoinPurchase::pay(this, kFullLivesPrice, "heart5", 1);
    }
    sendAnalyticsEvent("add_heart", {{"type", "full"}});
    if (bought) {
        // Closes only after a purchase; a refused press leaves the dialog up.
        removeFromParent();
    }
}

void AddHeartLayer::disableOffers() {
    if (!layerButtons) {
        return;
    }
    for (int tag : {kTagFullLives, kTagOneLife}) {
        // The cast gives null for a child that is absent or not a button, and that offer is then
        // skipped.
        if (auto* offer = dynamic_cast<engine::ControlButton*>(layerButtons->getChildByTag(tag))) {
            offer->setEnabled(false);
        }
    }
}

}  // namespace passmode
