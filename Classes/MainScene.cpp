/*
 * Runs the main menu: the scene file's loader binds nodes and selectors by name, onNodeLoaded then
 * fills in texts, stars, music and the bottom band, and onEnter refreshes what may have changed
 * since the last visit. Item presses arrive in onMenuClicked, which chooses by tag between other
 * screens, dialogs and messages to the Java side. The fold-out menu's state lives in
 * bottomMenuVisible and is applied to the items by setBottomMenuVisible. Bound members are tested
 * before use, so a scene file without one of them only loses that part.
 */
#include "MainScene.h"

#include <algorithm>

#include "AppDelegate.h"
#include "CheckinLayer.h"
#include "ClassicEntry.h"
#include "DialogButtons.h"
#include "EditBoxDialog.h"
#include "GameData.h"
#include "LocalizedString.h"
#include "MessageBridge.h"
#include "OnlineService.h"
#include "PauseLayer.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "Toast.h"
#include "engine/analytics/AnalyticsPlugin.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/labels/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/store/UserDefault.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "passmode/LevelScreens.h"
#include "passmode/PassGameData.h"

namespace {

// The central group is laid out for a 480-point width and shrinks to narrower screens.
constexpr float kCenterLayoutWidth = 480;
// A black band over the bottom of the screen, where the advertisement banner sits.
constexpr float kBannerHeight = 55;
// Above kDialogZOrder (50), so the band also covers the lower edge of dialogs added to this layer.
constexpr int kBannerZOrder = 1000;
constexpr int kStarsZOrder = 1;
constexpr float kToastSeconds = 1;
// The invitation codes are offered once the player has come this far in either mode.
constexpr int kInviteAfterClassicStage = 2;
// The two limits are compared differently: the classic stage must exceed its value, so 3 is the
// first that counts, while level 4 itself is already enough.
constexpr int kInviteFromLevel = 4;

// The analytics plug-in is optional; without it events are dropped.
void logEvent(const char* name) {
    if (g_pAnalytics != nullptr) {
        g_pAnalytics->logEvent(name);
    }
}

engine::SpriteFrame* frameNamed(const char* name) {
    return engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

}  // namespace

engine::Scene* MainScene::scene() {
    return SceneFile::loadScene<MainSceneLoader>("MainScene.ccbi", "MainScene");
}

MainScene* MainScene::create() {
    return createGameLayer<MainScene>();
}

bool MainScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setKeyboardEnabled(true);
    return true;
}

void MainScene::onEnter() {
    engine::Layer::onEnter();
    if (g_pAnalytics != nullptr) {
        g_pAnalytics->callFunction("updateOnlineConfig");
    }
    if (logo) {
        logo->initWithFile("icon.png");
    }
    if (menu) {
        // Decided on each entry, not once at loading, so progress made in another scene shows when
        // the player comes back.
        if (engine::Node* inviteItem = menu->getChildByTag(kTagInviteCodeAgain)) {
            inviteItem->setVisible(OnlineService::isAvailable() && invitationEarned());
        }
    }
    offerCheckin();
}

bool MainScene::invitationEarned() const {
    return GameData::getInstance()->getMaxLevel() > kInviteAfterClassicStage ||
           passmode::PassGameData::getInstance()->getMaxLevel() >= kInviteFromLevel;
}

void MainScene::offerCheckin() {
    if (!OnlineService::isAvailable()) {
        return;
    }
    engine::UserDefault& store = engine::UserDefault::getInstance();
    // The first test holds the offer back when the stored check-in date is today's or a later one,
    // as after the clock was set back. The second holds it back when the dialog was already
    // offered today. With nothing stored both keys read 0, and any positive date code passes.
    int today = CheckinLayer::dateCode(static_cast<std::int64_t>(engine::platform::wallClock()));
    if (today <= store.getIntegerForKey(CheckinLayer::kDateKey, 0) ||
        today == store.getIntegerForKey(kCheckinOfferedKey, 0)) {
        return;
    }
    // Stored before the dialog opens, so closing it without checking in does not bring it back at
    // the next entry on the same day.
    store.setIntegerForKey(kCheckinOfferedKey, today);
    onShowCheckinLayer(this);
}

void MainScene::onShowCheckinLayer(engine::Node* node) {
    if (node != nullptr) {
        node->addChild(CheckinLayer::getLayer(), kDialogZOrder);
    }
}

void MainScene::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) {
    engine::Layer::onKeyReleased(keyCode, event);
    if (keyCode == engine::EventKeyboard::KeyCode::KEY_BACK) {
        engine::Director::getInstance().end();
    }
}

std::function<void(engine::Ref*)> MainScene::onResolveMenuItemSelector(engine::Ref* target,
                                                                       const std::string& name) {
    return resolveSceneSelector(this, target, name,
                                sceneSelector("onMenuClicked", &MainScene::onMenuClicked));
}

std::function<void(engine::Ref*, engine::ControlEvent)> MainScene::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(this, target, name,
                                sceneSelector("onHelpConfirm", &MainScene::onHelpConfirm));
}

bool MainScene::onAssignMember(engine::Ref* target, const std::string& memberName,
                               engine::Node* node) {
    // Names meant for another target are turned down before the member table is consulted.
    return target == this &&
           bindSceneMembers(
               node, memberName, sceneMember("menu", menu), sceneMember("menuBottom", menuBottom),
               sceneMember("layerHelp", layerHelp), sceneMember("lbHelpTitle", lbHelpTitle),
               sceneMember("lbHelpContent", lbHelpContent), sceneMember("btnHelpOk", btnHelpOk),
               sceneMember("nodeCenter", nodeCenter), sceneMember("logo", logo));
}

void MainScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (lbHelpTitle) {
        lbHelpTitle->setString(LocalizedString("help_title", nullptr));
    }
    if (lbHelpContent) {
        lbHelpContent->setString(LocalizedString("help_content", nullptr));
    }
    // The scene file gives a key; untranslated it would show as such.
    DialogButtons::localizeTitle(btnHelpOk.get());
    // A null result, when the particle system cannot be made, just leaves the menu without stars.
    if (engine::ParticleSystem* stars =
            engine::ParticleSystem::create("particles/bg-stars.plist")) {
        stars->setPosition(160, 240);
        addChild(stars, kStarsZOrder);
    }
    if (GameData::getInstance()->isMusicOn()) {
        engine::Audio::getInstance().playBackgroundMusic("sounds/bg1.mp3", true);
    }
    // Starts folded. This call also gives the reminder item its first pictures, through
    // updateNotifyButtonState.
    setBottomMenuVisible(false);
    if (nodeCenter) {
        float width = engine::Director::getInstance().getVisibleSize().width;
        // A 360-point width gives 360 / 480 = 0.75; a 600-point width would give 1.25 and is held
        // at 1, so the group never grows.
        nodeCenter->setScale(std::min(width / kCenterLayoutWidth, 1.0f));
    }
    addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, 255}, 320, kBannerHeight),
             kBannerZOrder);
}

void MainScene::onMenuClicked(engine::Ref* sender) {
    // Two tags open the level map, and only kTagLevels logs the start of the mode. Both invitation
    // tags open the same dialog. A tag without a case does nothing.
    switch (DialogButtons::pressedTag(sender)) {
        case kTagLevels:
            logEvent("startModeAdventure");
            passmode::LevelScreens::showLevelMap();
            break;
        case kTagLevelsAgain:
            passmode::LevelScreens::showLevelMap();
            break;
        case kTagFeedback:
            MessageBridge::sendMessage("startFeedback");
            logEvent("startFeedback");
            break;
        case kTagExchangeAd:
            MessageBridge::sendMessage("startExchangeAd");
            logEvent("startExchangeAd");
            break;
        case kTagClassic:
            logEvent("startModeClassic");
            ClassicEntry::startClassicScene(true);
            break;
        case kTagBottomMenu:
            setBottomMenuVisible(!bottomMenuVisible);
            break;
        case kTagNotify: {
            passmode::PassGameData* record = passmode::PassGameData::getInstance();
            // The setting is flipped first, because the item's pictures and the toast below both
            // read the new value back from the record.
            record->setNotify(!record->isNotify());
            updateNotifyButtonState();
            showToast(
                LocalizedString(
                    record->isNotify() ? "main_heart_notify_on" : "main_heart_notify_off", nullptr),
                kToastSeconds);
            break;
        }
        case kTagRate:
            MessageBridge::sendMessage("startRate");
            break;
        case kTagInviteCode:
        case kTagInviteCodeAgain:
            addChild(EditBoxDialog::getLayer(), kDialogZOrder);
            break;
        case kTagSettings:
            addChild(PauseLayer::getLayer(), kDialogZOrder);
            break;
        default:
            break;
    }
}

void MainScene::onHelpConfirm(engine::Ref*, engine::ControlEvent) {
    DialogButtons::playClickSound();
    if (layerHelp) {
        layerHelp->setVisible(false);
    }
    // The menu takes presses again once the help panel is hidden.
    if (menu) {
        menu->setEnabled(true);
    }
}

// Works in three passes whose order matters: all fold-out items get the same state, then the two
// optional ones are narrowed by their flags, then the reminder gives way if the invitation item
// ended up showing. With both flags false, opening shows tags 1 and 6 and hides 2 and 3. Folding
// hides all four.
void MainScene::setBottomMenuVisible(bool visible) {
    // Kept even when the menu is not bound, so the toggle in onMenuClicked still alternates.
    bottomMenuVisible = visible;
    if (!menuBottom) {
        return;
    }
    // A tag the scene file does not provide is skipped.
    auto setItemVisible = [this](int tag, bool value) {
        if (engine::Node* item = menuBottom->getChildByTag(tag)) {
            item->setVisible(value);
        }
    };
    for (int tag : {kTagFeedback, kTagExchangeAd, kTagInviteCode, kTagNotify}) {
        setItemVisible(tag, visible);
    }
    if (visible) {
        setItemVisible(kTagExchangeAd, showExchangeAdItem);
        setItemVisible(kTagInviteCode, showInviteCodeItem);
    }
    engine::Node* inviteItem = menuBottom->getChildByTag(kTagInviteCode);
    // Reads the state the passes above have just set, so this test must come after them.
    if (inviteItem != nullptr && inviteItem->isVisible()) {
        // The invitation-code item takes the reminder's place.
        setItemVisible(kTagNotify, false);
    }
    updateNotifyButtonState();
}

void MainScene::updateNotifyButtonState() {
    if (!menuBottom) {
        return;
    }
    auto* item = dynamic_cast<engine::MenuItemImage*>(menuBottom->getChildByTag(kTagNotify));
    // Covers both a missing item and one that is not an image item, since the cast gives null for
    // either.
    if (item == nullptr) {
        return;
    }
    bool on = passmode::PassGameData::getInstance()->isNotify();
    // The normal and pressed pictures are changed together, so that a press does not flash the
    // picture of the other state.
    item->setNormalSpriteFrame(
        frameNamed(on ? "images/btn_heart_on.png" : "images/btn_heart_off.png"));
    item->setSelectedSpriteFrame(
        frameNamed(on ? "images/btn_heart_on_s.png" : "images/btn_heart_off_s.png"));
}

void MainScene::showToast(const std::string& text, float seconds) {
    Toast::show(this, text, seconds);
}

void MainScene::onToastDismiss(engine::Node* node) {
    Toast::dismiss(node);
}
