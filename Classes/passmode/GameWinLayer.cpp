/*
 * Runs the dialog of a won level, from loading its scene file to leaving through one of its
 * buttons. The loader binds the named nodes to members, onNodeLoaded then fills the labels, and
 * the stars wait for onEnter, which hides them and schedules their reveal. Level number, best
 * score and coin balance are read from PassGameData when needed, so the dialog holds no copy that
 * could go stale. A successful share arrives through onUmShared, which changes that record and
 * redraws the balance.
 */
#include "passmode/GameWinLayer.h"

#include "AnalyticsEvent.h"
#include "CoinDisplay.h"
#include "DialogButtons.h"
#include "GameSound.h"
#include "LocalizedString.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "TextFormat.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/analytics/AnalyticsStubs.h"
#include "engine/labels/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "passmode/LevelItem.h"
#include "passmode/LevelScreens.h"
#include "passmode/PassGameData.h"

namespace passmode {

namespace {

constexpr int kStarCount = 3;

// The stars the level's stored best score earns by its row of the level table.
int earnedStars() {
    PassGameData* record = PassGameData::getInstance();
    const int level = record->getCurrentLevel();
    const LevelItem* row = record->getLevelItem(level);
    // A level without a row in the table earns 0 stars, so onEnter then schedules no reveal.
    return row != nullptr ? row->starsForScore(record->getLevelMaxScore(level)) : 0;
}

}  // namespace

GameWinLayer* GameWinLayer::getLayer(int unused) {
    GameWinLayer* dialog = SceneFile::loadLayer<GameWinLayer, GameWinLayerLoader>(
        "passmode/GameWinLayer.ccbi", "GameWinLayer");
    if (dialog != nullptr) {
        dialog->number = unused;
    }
    return dialog;
}

GameWinLayer* GameWinLayer::create() {
    return createGameLayer<GameWinLayer>();
}

void GameWinLayer::onEnter() {
    BaseLayer::onEnter();
    if (!starLayer) {
        return;
    }
    // All stars are hidden first, so that only the earned ones come back; a tag without a child is
    // skipped.
    for (int index = 0; index < kStarCount; ++index) {
        if (engine::Node* star = starLayer->getChildByTag(index)) {
            star->setVisible(false);
        }
    }
    const int stars = earnedStars();
    for (int index = 0; index < stars; ++index) {
        // The delay grows with the index: three stars appear 0.3, 0.6 and 0.9 seconds after
        // entering. The actions run on the dialog, so the node handed to the callback is not the
        // star, and the index has to be captured.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(kFirstStarDelay + kStarInterval * index),
            engine::CallFuncN::create(
                [this, index](engine::Node* node) { onShowStar(node, index); })));
    }
}

std::function<void(engine::Ref*, engine::ControlEvent)> GameWinLayer::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(this, target, name,
                                sceneSelector("onButtonClicked", &GameWinLayer::onButtonClicked));
}

bool GameWinLayer::onAssignMember(engine::Ref* target, const std::string& memberName,
                                  engine::Node* node) {
    // A name meant for another target is turned down before any member is touched.
    return target == this &&
           bindSceneMembers(node, memberName, sceneMember("layerButtons", layerButtons),
                            sceneMember("starLayer", starLayer), sceneMember("lbScore", lbScore),
                            sceneMember("lbCoins", lbCoins), sceneMember("lbTitle", lbTitle));
}

void GameWinLayer::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    DialogButtons::styleAndLocalizeTitles(layerButtons.get());
    PassGameData* record = PassGameData::getInstance();
    const int level = record->getCurrentLevel();
    if (lbTitle) {
        lbTitle->setString(formatted(LocalizedString("game_win_level", nullptr), level));
    }
    if (lbScore) {
        lbScore->setString(
            formatted(LocalizedString("game_win_best", nullptr), record->getLevelMaxScore(level)));
    }
    showCoins();
}

void GameWinLayer::onButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    // Leaving the level takes the dialog's last owner with it.
    engine::RefPtr<GameWinLayer> keepAlive(this);
    switch (DialogButtons::pressedTag(sender)) {
        case kTagMap:
            // Only this button takes the dialog down itself, before the map is shown; the other
            // two just start a level.
            removeFromParent();
            LevelScreens::showLevelMap();
            break;
        case kTagNextLevel:
            LevelScreens::playNextLevel();
            sendAnalyticsEvent("game_win_click", {{"type", "next"}});
            break;
        case kTagReplay:
            LevelScreens::playCurrentLevel();
            sendAnalyticsEvent("game_win_click", {{"type", "replay"}});
            break;
        default:
            break;
    }
}

void GameWinLayer::onShowStar(engine::Node*, int index) {
    engine::Node* star = starLayer ? starLayer->getChildByTag(index) : nullptr;
    // An index without a star ends here, with neither sparkle nor sound.
    if (star == nullptr) {
        return;
    }
    star->setVisible(true);
    if (engine::ParticleSystem* sparkle =
            engine::ParticleSystem::create("share/particle/shanliang.plist")) {
        sparkle->setAutoRemoveOnFinish(true);
        // Star and sparkle have the same parent, so the star's position needs no conversion.
        sparkle->setPosition(star->getPosition());
        starLayer->addChild(sparkle);
    }
    GameSound::playEffect("sounds/star.wav");
}

void GameWinLayer::onUmShared(int code, const char*) {
    PassGameData* record = PassGameData::getInstance();
    const int level = record->getCurrentLevel();
    // Pays only for code 200 and only while the current level's flag is unset; setting it below
    // makes a repeated success pay nothing.
    if (code != kShareSucceeded || record->isLevelShared(level)) {
        return;
    }
    record->addCoinsCount(kShareReward);
    record->setIsLevelShared(level, true);
    // Must follow the payment, because showCoins reads the balance from the record: 10 coins show
    // as 13.
    showCoins();
    CoinDisplay::refreshAbove(this);
    engine::AnalyticsStubs::onReward(kShareReward, "关卡分享");
}

void GameWinLayer::showCoins() {
    if (lbCoins) {
        lbCoins->setString(std::to_string(PassGameData::getInstance()->getCoinsCount()));
    }
}

}  // namespace passmode
