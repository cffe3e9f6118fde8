/*
 * Runs the level map: its labels, its pages of levels, its buttons and the tap that opens a
 * level's dialog. Loading the scene file binds the members, then onNodeLoaded reads the level
 * table if needed, fills the labels and builds the page view. Coins, lives, scores and the current
 * level live in the PassGameData singleton, which the dialogs read too, so a tap must store its
 * level there before the dialog is made. The touch listener exists only between onEnter and
 * onExit.
 */
#include "passmode/LevelLayer.h"

#include <algorithm>

#include "AppDelegate.h"
#include "ClassicEntry.h"
#include "DialogButtons.h"
#include "GameSound.h"
#include "GetCoinsLayout.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "MessageBridge.h"
#include "PauseLayer.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "Toast.h"
#include "engine/analytics/AnalyticsPlugin.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/labels/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/widgets/ScrollView.h"
#include "passmode/AddHeartLayer.h"
#include "passmode/LevelCheck.h"
#include "passmode/LevelDetailLayer.h"
#include "passmode/PassGameData.h"
#include "passmode/ShopLayer.h"

namespace passmode {

// The map constructed last, or null once it is destroyed; it lets the free function updateKTTip
// reach the map.
LevelLayer* g_pLevelLayer = nullptr;

namespace {

// The levels' page view shrinks on screens too short for its 327 points.
constexpr float kLevelsLayoutHeight = 327;
constexpr float kLevelsMargin = 150;
// A black band over the bottom of the screen, where the advertisement banner sits.
constexpr float kBannerHeight = 55;
constexpr int kBannerZOrder = 1000;
constexpr int kPageViewZOrder = -5;
constexpr float kToastSeconds = 1;
constexpr int kTouchPriority = 1;

// Without an analytics plugin the event is dropped.
void logEvent(const char* name, const std::map<std::string, std::string>& parameters = {}) {
    if (g_pAnalytics != nullptr) {
        g_pAnalytics->logEvent(name, parameters);
    }
}

}  // namespace

engine::Scene* LevelLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If the map's file fails to load, the caller still gets a scene, an empty one.
    if (LevelLayer* map = getLayer()) {
        scene->addChild(map);
    }
    return scene;
}

LevelLayer* LevelLayer::getLayer() {
    return SceneFile::loadLayer<LevelLayer, LevelLayerLoader>("passmode/LevelLayer.ccbi",
                                                              "LevelLayer");
}

LevelLayer* LevelLayer::create() {
    return createGameLayer<LevelLayer>();
}

void LevelLayer::initLevels() {
    LevelTable& table = PassGameData::getInstance()->getLevelTable();
    // The table belongs to the record and outlives the map, so a later map reuses it. While it is
    // still empty, each new map tries to read it again.
    if (table.empty()) {
        table.readFile(LevelTable::kFileName);
    }
}

LevelLayer::LevelLayer() {
    g_pLevelLayer = this;
}

LevelLayer::~LevelLayer() {
    // A new map can be constructed before the old one is destroyed, as when one map scene replaces
    // another. The old one must then leave the pointer to its successor alone.
    if (g_pLevelLayer == this) {
        g_pLevelLayer = nullptr;
    }
}

bool LevelLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // Needed for onKeyReleased to receive the back key.
    setKeyboardEnabled(true);
    return true;
}

void LevelLayer::onEnter() {
    engine::Layer::onEnter();
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    // The callbacks hold a bare this, so the listener must not outlive the layer; onExit takes it
    // out of the dispatcher.
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
        onTouchMoved(t, e);
    };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        onTouchEnded(t, e);
    };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        onTouchCancelled(t, e);
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
        touchListener.get(), kTouchPriority);
}

void LevelLayer::onExit() {
    if (touchListener) {
        engine::Director::getInstance().getEventDispatcher().removeEventListener(
            touchListener.get());
        // Cleared because onEnter creates a fresh listener each time.
        touchListener = nullptr;
    }
    engine::Layer::onExit();
}

void LevelLayer::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) {
    engine::Layer::onKeyReleased(keyCode, event);
    if (keyCode == engine::EventKeyboard::KeyCode::KEY_BACK) {
        engine::Director::getInstance().replaceScene(MainScene::scene());
    }
}

std::function<void(engine::Ref*, engine::ControlEvent)> LevelLayer::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(this, target, name,
                                sceneSelector("onButtonClicked", &LevelLayer::onButtonClicked));
}

bool LevelLayer::onAssignMember(engine::Ref* target, const std::string& memberName,
                                engine::Node* node) {
    return target == this &&
           bindSceneMembers(node, memberName, sceneMember("levels", levels),
                            sceneMember("layerButtons", layerButtons),
                            sceneMember("lbCoins", lbCoins), sceneMember("lbLeftTime", lbLeftTime),
                            sceneMember("lbLeftLife", lbLeftLife), sceneMember("lbStars", lbStars),
                            sceneMember("iconNew", iconNew));
}

void LevelLayer::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    PassGameData* record = PassGameData::getInstance();
    if (record->isMusicOn()) {
        engine::Audio::getInstance().playBackgroundMusic("sounds/bg1.mp3", true);
    }
    // Must come before countStars, which goes by the number of rows in the table.
    initLevels();
    MessageBridge::sendMessage("startAd", {{"false", "show"}});
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("level.plist");

    updateCoins();
    if (lbLeftTime) {
        lbLeftTime->setString("");
    }
    countStars();
    // Called once directly, since the schedule first fires after a second.
    onTimeTick(0);
    schedule([this](float dt) { onTimeTick(dt); }, 1.0f, "onTimeTick");

    engine::ScrollView* view = engine::ScrollView::create(getContentSize(), getContainLayer());
    // The view does not scroll by touch itself; the map gets touches through its own listener.
    view->setTouchEnabled(false);
    view->setBounceable(true);
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    setScrollView(view);
    // A stored level past the last page opens the last page, with its dot lit.
    curPage = std::clamp((record->getCurrentLevel() - 1) / kButtonsPerPage, 0, pageCount - 1);
    if (levels) {
        levels->addChild(view, kPageViewZOrder);
        setCurPageBall();
        float height = engine::Director::getInstance().getWinSize().height;
        // Full size needs a window height of 327 + 150 = 477. At 400 the scale is 250 / 327, about
        // 0.76, and taller windows stay at 1.
        levels->setScale(std::min((height - kLevelsMargin) / kLevelsLayoutHeight, 1.0f));
    }
    showPage(false);

    updateKTTip(false);
    if (layerButtons) {
        if (engine::Node* community = layerButtons->getChildByTag(kTagCommunity)) {
            community->setVisible(false);
        }
    }
    addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, 255}, 320, kBannerHeight),
             kBannerZOrder);
}

void LevelLayer::setScrollView(engine::ScrollView* view) {
    scrollView = view;
}

void LevelLayer::updateCoins() {
    if (lbCoins) {
        lbCoins->setString(std::to_string(PassGameData::getInstance()->getCoinsCount()));
    }
}

// An empty table opens no level, whatever the record says; otherwise progress is capped at
// kLastLevel.
int LevelLayer::openedLevelCount() {
    PassGameData* record = PassGameData::getInstance();
    if (record->getLevelTable().empty()) {
        return 0;
    }
    return std::min(record->getMaxLevel(), kLastLevel);
}

void LevelLayer::countStars() {
    PassGameData* record = PassGameData::getInstance();
    int rows = static_cast<int>(record->getLevelTable().size());
    totalStars = 0;
    // Levels start at 1 and row 0 is not counted, so 101 rows cover levels 1 to 100 at most. This
    // bound also keeps getLevelItem within the table, as its result is used without a null check.
    // The signed row count matters: an empty table gives -1 and the loop does not run.
    for (int level = 1; level <= std::min(rows - 1, kLastLevel); ++level) {
        totalStars += record->getLevelItem(level)->starsForScore(record->getLevelMaxScore(level));
    }
    if (lbStars) {
        lbStars->setString(std::to_string(totalStars));
    }
}

void LevelLayer::onButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    PassGameData* record = PassGameData::getInstance();
    switch (DialogButtons::pressedTag(sender)) {
        case kTagSettings:
            addChild(PauseLayer::getLayer(), kDialogZOrder);
            break;
        case kTagShop:
            logEvent("level_click_add_coins",
                     {{"__ct__", std::to_string(record->getCoinsCount())}});
            openShop();
            break;
        case kTagExchangeAd:
            MessageBridge::sendMessage("startExchangeAd");
            break;
        case kTagFreeCoins:
            logEvent("level_click_get_jars");
            addChild(GetCoinsLayout::getLayer(), kDialogZOrder);
            break;
        case kTagAddLives:
            logEvent("level_click_add_life", {{"__ct__", std::to_string(record->getLifeCount())}});
            openAddLives();
            break;
        case kTagCommunity:
            logEvent("level_click_ktplay");
            break;
        case kTagClassic:
            logEvent("startModeClassic");
            ClassicEntry::startClassicScene(true);
            break;
        default:
            break;
    }
}

void LevelLayer::openShop() {
    addChild(ShopLayer::getLayer(), kDialogZOrder);
}

void LevelLayer::openAddLives() {
    addChild(AddHeartLayer::getLayer(), kDialogZOrder);
}

// Buttons count from 0 and levels from 1. The checks run from lives to kLastLevel to progress to
// the level's files, and the first that fails decides what the player sees.
void LevelLayer::tapLevel(int button) {
    GameSound::playEffect("sounds/button_click.wav");
    PassGameData* record = PassGameData::getInstance();
    int level = button + 1;
    if (record->getLevelTable().empty()) {
        return;  // every level shows locked
    }
    // Only the furthest level reached asks for a life. With a maximum level of 8 and no lives,
    // button 7 opens the lives dialog, while button 4 goes on to the checks below.
    if (level == record->getMaxLevel() && record->getLifeCount() <= 0) {
        openAddLives();
        return;
    }
    // Has to precede the progress check, which would also stop these buttons but without a toast.
    if (button >= kLastLevel) {
        showToast(LocalizedString("level_not_open", nullptr), kToastSeconds);
        return;
    }
    // With a maximum level of 8, buttons 0 to 7 pass and button 8 does nothing, provided
    // kLastLevel is at least 8.
    if (button >= openedLevelCount()) {
        return;
    }
    // Checked before the level is stored, so a level with a blocking fault does not become the
    // current one here.
    if (!isLevelPlayable(record->getLevelTable(), level)) {
        showToast(LocalizedString("level_not_open", nullptr), kToastSeconds);
        return;
    }
    logEvent("level_click_item", {{"__ct__", std::to_string(level)}});
    // Must come before getLayer, because the dialog reads the current level for its stars while
    // its file loads.
    record->setCurrentLevel(level);
    if (LevelDetailLayer* detail = LevelDetailLayer::getLayer(level)) {
        addChild(detail, kDialogZOrder);
    }
}

void LevelLayer::showToast(const std::string& text, float seconds) {
    Toast::show(this, text, seconds);
}

void LevelLayer::onToastDismiss(engine::Node* node) {
    Toast::dismiss(node);
}

// Does nothing when no map exists or its icon was not bound. The call in onNodeLoaded works
// because the constructor has already set the pointer.
void updateKTTip(bool visible) {
    if (g_pLevelLayer != nullptr && g_pLevelLayer->getIconNew() != nullptr) {
        g_pLevelLayer->getIconNew()->setVisible(visible);
    }
}

}  // namespace passmode
