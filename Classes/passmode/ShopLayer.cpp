/*
 * Turns button presses in the shop dialog into purchases and keeps the displayed numbers current.
 * While the scene loads, the buttons get their handler and the two containers are bound, after
 * which the titles are styled and the numbers filled in. A press is matched by its tag to the
 * price list, and a purchase changes the shared PassGameData record. The labels are then read
 * afresh from that record, so the dialog keeps no stock or balance of its own.
 */
#include "passmode/ShopLayer.h"

#include "CoinDisplay.h"
#include "DialogButtons.h"
#include "LocalizedString.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "Toast.h"
#include "engine/labels/Label.h"
#include "passmode/CoinPurchase.h"
#include "passmode/LevelPlay.h"
#include "passmode/PassGameData.h"

namespace passmode {

namespace {

constexpr int kPackSize = 3;

}  // namespace

// Each tag is one above its power-up number: button 2 sells power-up 1. The bundle costs 40,
// against 10 + 10 + 15 + 15 = 50 for the four packs bought singly.
const ShopLayer::Goods ShopLayer::kPriceList[5] = {
    {1, "package", 40, 0}, {2, "lollipop", 10, 1}, {3, "thunder", 10, 2},
    {4, "bomb", 15, 3},    {5, "colorful", 15, 4},
};

ShopLayer* ShopLayer::getLayer() {
    return SceneFile::loadLayer<ShopLayer, ShopLayerLoader>("passmode/ShopLayer.ccbi", "ShopLayer");
}

ShopLayer* ShopLayer::create() {
    return createGameLayer<ShopLayer>();
}

std::function<void(engine::Ref*, engine::ControlEvent)> ShopLayer::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(this, target, name,
                                sceneSelector("onButtonClicked", &ShopLayer::onButtonClicked));
}

bool ShopLayer::onAssignMember(engine::Ref* target, const std::string& memberName,
                               engine::Node* node) {
    return target == this && bindSceneMembers(node, memberName, sceneMember("nodes", nodes),
                                              sceneMember("nodeInfo", nodeInfo));
}

void ShopLayer::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    DialogButtons::styleAndLocalizeTitles(nodes.get());
    updatePowerupShow();
}

void ShopLayer::onButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    // Closing takes the dialog off its parent while its handler still runs.
    engine::RefPtr<ShopLayer> keepAlive(this);
    const int tag = DialogButtons::pressedTag(sender);
    if (tag == kTagClose) {
        // Must come before the removal: the refresh finds the level through getParent(), which no
        // longer leads there once the dialog is detached.
        updatePowerupShow();
        removeFromParent();
        return;
    }
    // Tags in the list are unique, so one press buys at most once; a tag without an entry does
    // nothing.
    for (const Goods& goods : kPriceList) {
        if (goods.tag == tag) {
            buy(goods);
            updatePowerupShow();
        }
    }
}

void ShopLayer::buy(const Goods& goods) {
    PassGameData* record = PassGameData::getInstance();
    // A balance equal to the price is enough: 40 coins buy the bundle, 39 bring only the toast and
    // leave the record unchanged.
    if (record->getCoinsCount() < goods.price) {
        showToast(LocalizedString("shop_no_candy_bowl", nullptr), kToastSeconds);
        return;
    }
    for (int powerUp = 1; powerUp <= kPowerUpCount; ++powerUp) {
        // A powerUp of 0 matches on every pass, so the bundle adds 3 to each of the four stocks,
        // 12 pieces in all.
        if (goods.powerUp == 0 || goods.powerUp == powerUp) {
            record->addPowerUpCount(powerUp, kPackSize);
        }
    }
    CoinPurchase::pay(this, goods.price, goods.item, goods.powerUp == 0 ? 1 : kPackSize);
    showToast(LocalizedString("shop_buy_success", nullptr), kToastSeconds);
}

void ShopLayer::updatePowerupShow() {
    PassGameData* record = PassGameData::getInstance();
    for (int powerUp = 1; powerUp <= kPowerUpCount; ++powerUp) {
        showNumber(powerUp, record->getPowerUpCount(powerUp));
    }
    showNumber(kTagCoins, record->getCoinsCount());
    if (LevelPlay* level = LevelPlay::of(getParent())) {
        level->updatePowerupShow();
    }
    // The level's coin label too, which its power-up display leaves alone.
    CoinDisplay::refreshAbove(this);
}

void ShopLayer::showNumber(int tag, int value) {
    if (!nodeInfo) {
        return;
    }
    // A tag with no child, or with a child that is not a label, gives null here and is skipped.
    if (auto* label = dynamic_cast<engine::Label*>(nodeInfo->getChildByTag(tag))) {
        label->setString(std::to_string(value));
    }
}

void ShopLayer::showToast(const std::string& text, float seconds) {
    Toast::show(this, text, seconds);
}

void ShopLayer::onToastDismiss(engine::Node* node) {
    Toast::dismiss(node);
}

}  // namespace passmode
