#include "AnalyticsEvent.h"
#include "GameSound.h"
#include "GetCoinsLayout.h"
#include "engine/analytics/AnalyticsStubs.h"
#include "engine/widgets/Control.h"
#include "passmode/Candy.h"
#include "passmode/CandyTypes.h"
#include "passmode/GameScene.h"
#include "passmode/LevelItem.h"
#include "passmode/PassGameData.h"
#include "passmode/ShopLayer.h"

namespace passmode {

namespace {

struct PowerUp {
    const char* item;       // its name in the analytics item reports
    const char* clickType;  // the "type" of its "click_prop" event
    int opensAtLevel;
    int pieceType;   // what it turns a plain candy into; 0 for the lollipop, which removes
    int usedWeight;  // what one use adds to `propsUsed`, so the finish report tells them apart
};

constexpr PowerUp kPowerUps[GameScene::kPowerUpCount] = {
    {"lollipop", "hammer", 8, 0, 1},
    {"thunder", "thunder", 12, kThunderPiece, 100},
    {"bomb", "bomb", 16, kBombPiece, 1000},
    {"colorful", "colorful", 23, kColourPiece, 10000},
};

const PowerUp& powerUp(int number) {
    return kPowerUps[number - 1];
}

bool isPowerUpTag(int tag) {
    return tag >= GameScene::kFirstPowerUpTag &&
           tag < GameScene::kFirstPowerUpTag + GameScene::kPowerUpCount;
}

}  // namespace

engine::Node* GameScene::powerUpButton(int number) const {
    return layerBottom != nullptr ? layerBottom->getChildByTag(number) : nullptr;
}

void GameScene::showPowerUpLocks() {
    for (int number = 1; number <= kPowerUpCount; ++number) {
        engine::Node* button = powerUpButton(number);
        if (button == nullptr) {
            continue;
        }
        const bool locked = !isPowerUpOpen(number);
        for (int tag : {kPowerUpBadgeTag, kPowerUpStockTag}) {
            if (engine::Node* part = button->getChildByTag(tag)) {
                part->setVisible(!locked);
            }
        }
        if (engine::Node* lock = button->getChildByTag(kPowerUpLockTag)) {
            lock->setVisible(locked);
        }
    }
}

bool GameScene::isPowerUpOpen(int number) const {
    return levelItem != nullptr && levelItem->stageid >= powerUp(number).opensAtLevel;
}

void GameScene::onButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    const int tag = node != nullptr ? node->getTag() : -1;
    // Once the bonus is decided the board plays by itself: no power-up may change it.
    if (!inputEnabled || finished || (isPowerUpTag(tag) && bonusDecided)) {
        return;
    }
    GameSound::playEffect("sounds/button_click.wav");
    if (tag == kPauseTag) {
        openPauseDialog();
    } else if (isPowerUpTag(tag)) {
        pressPowerUp(tag - kFirstPowerUpTag + 1);
    } else if (tag == kCoinsTag) {
        if (GetCoinsLayout* offers = GetCoinsLayout::getLayer()) {
            addChild(offers, kDialogZOrder);
        }
        sendAnalyticsEvent("click_prop", {{"type", "coins"}});
    }
    updatePowerupShow();
}

void GameScene::pressPowerUp(int number) {
    if (!isPowerUpOpen(number)) {
        return;
    }
    if (selectedPowerUp == number) {
        // Pressed again: put away. Nothing was spent, so nothing is lost.
        armPowerUp(0);
    } else if (PassGameData::getInstance()->getPowerUpCount(number) < 1 && !isGuideShown()) {
        // The shop only outside the tutorial: a guided press arms the power-up whatever the
        // stock, or its next step could never come.
        if (ShopLayer* shop = ShopLayer::getLayer()) {
            addChild(shop, kDialogZOrder);
        }
    } else {
        armPowerUp(number);
    }
    updateCoins();
    sendAnalyticsEvent("click_prop", {{"type", powerUp(number).clickType}});
}

void GameScene::armPowerUp(int number) {
    for (int other = 1; other <= kPowerUpCount; ++other) {
        engine::Node* button = powerUpButton(other);
        if (auto* control = dynamic_cast<engine::Control*>(
                button != nullptr ? button->getChildByTag(other) : nullptr)) {
            control->setSelected(other == number);
        }
    }
    selectedPowerUp = number;
    guidedPowerUp = number != 0 && isGuideShown();
}

bool GameScene::applyPowerUp(int x, int y) {
    Candy* piece = touchedCandy.get();
    // A piece still moving is not where the finger is; the power-up waits for a resting one,
    // and, as taps do, for the refill after a tap's blasts.
    if (piece == nullptr || piece->isFalling() || !inputEnabled || finished || bonusDecided ||
        blastRefillPending) {
        return false;
    }
    const int number = selectedPowerUp;
    const PowerUp& used = powerUp(number);
    if (used.pieceType == 0) {
        if (!piece->canBePowerPop()) {
            return false;
        }
        stopPrompt();
        playRemoval(board.removeCandy(x, y));
    } else {
        if (!piece->isNormalType() || piece->getState() != kStatePlain) {
            return false;
        }
        board.setPieceType(x, y, used.pieceType, kStatePlain);
        piece->setType(used.pieceType, kStatePlain);
    }
    // The stock goes only now that the power-up has done its work, and never in the tutorial.
    if (!guidedPowerUp) {
        PassGameData::getInstance()->addPowerUpCount(number, -1);
    }
    propsUsed += used.usedWeight;
    engine::AnalyticsStubs::onItemUse(used.item, 1);
    touchedCandy.reset();
    armPowerUp(0);
    updatePowerupShow();
    if (used.pieceType == 0) {
        // The removal refills the board like a move, and the guide waits out of sight for it.
        hideGuide();
        clearResult(0);
    } else {
        // The new piece splits its group: the hints follow, and the search for a move.
        updatePowerHint();
        findSolutionRetry();
    }
    return true;
}

}  // namespace passmode
