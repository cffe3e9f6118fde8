/*
 * Runs the classic mode's screen, turning taps into removals, score and coins. The scene file
 * supplies the layout: its nodes are bound by name, onNodeLoaded swaps placeholder labels for
 * digit labels, and onEnter builds the board layers, starts the run and schedules onUpdate. A tap
 * goes through processClick to removeConnectedGems, which marks cells and scores at once; onUpdate
 * then steps the board until it settles and goes to sleep until the next tap. Board state is
 * global and outlives the scene, so onNodeLoaded resets part of it and onExit clears the rest if
 * it still belongs to this scene.
 */
#include "GameScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "AppDelegate.h"
#include "BoardClip.h"
#include "DialogButtons.h"
#include "GameData.h"
#include "GameSound.h"
#include "GetCoinsLayout.h"
#include "LocalizedString.h"
#include "PauseLayer.h"
#include "ProgressSaver.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "TextFormat.h"
#include "Toast.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/analytics/AnalyticsPlugin.h"
#include "engine/analytics/AnalyticsStubs.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/labels/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/store/UserDefault.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemSprite.h"
#include "engine/widgets/ProgressTimer.h"

// onUpdate leaves the board alone until this is true.
bool gIsStageInited = false;
// Set once the run is lost for good or waiting on the continue offer; onUpdate then unschedules
// itself.
bool gIsAllGameOver = false;
// Keeps the stage-finished timeline and sound from playing again for each further group once the
// target is passed.
bool gIsFinishStageShown = false;
bool gGameOverStageAdded = false;
std::vector<int> gLeftGems;
// Lies over the board with the same place and scale, and carries the score pop-ups. Like
// gScoreLabel it is not owned, and onExit sets it to null.
engine::Node* gScoreLayer = nullptr;
engine::Label* gScoreLabel = nullptr;
// At most 1. Drawing and cellAt must use the same value, or taps land in the wrong cells.
float gScale = 1.0f;
engine::AnimationManager* gAnimationManager = nullptr;

namespace {

// The HUD above the board and the banner strip below it leave the board this much height.
constexpr float kTopBarHeight = 110;
constexpr float kBottomBarHeight = 65;
constexpr float kBoardSide = kBoardWidth * kGemSize;

constexpr int kBoardTouchPriority = 1;
constexpr int kScoreLayerZOrder = 1;
// Praise words stay readable over the score pop-ups of the same removal.
constexpr int kPraiseZOrder = 2;
constexpr int kParticleZOrder = 5;
constexpr int kBannerZOrder = 1000;
constexpr float kBannerHeight = 55;

const char* const kDigitScore = "share/digit_score.png";
// This strip starts at "/", the character just before "0" in ASCII, so a label can show "/12" with
// it. The other two start at "0" and hold no slash.
const char* const kDigitBowl = "share/digit_bowl_count.png";
const char* const kDigitLeft = "share/digit_left_count.png";

// The spark colour of each gem colour, picked to match the gem pictures.
const engine::Color3B kParticleColours[kNumGemColors] = {
    {147, 208, 9}, {251, 217, 23}, {249, 76, 25}, {251, 92, 168}, {16, 209, 248},
};

// Turns 0 to 255 channels into 0 to 1, so 147 becomes about 0.58.
engine::Color4F opaque(const engine::Color3B& colour) {
    return engine::Color4F{colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f};
}

// Groups of 5 to 8, 9 to 10, and 11 or more each have their own word; smaller ones get null and no
// praise.
const char* praiseFor(int groupSize) {
    if (groupSize >= 11) {
        return "text/jingdai.png";
    }
    if (groupSize >= 9) {
        return "text/god.png";
    }
    return groupSize >= 5 ? "text/beautiful.png" : nullptr;
}

// A node counts as its own ancestor, and a null node has none, so the answer is then false.
bool isAncestorOf(const engine::Node* ancestor, const engine::Node* node) {
    for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

// Accepts null, because a label missing from the scene file or a failed replaceStub leaves its
// pointer empty.
void setText(engine::Label* label, const std::string& text) {
    if (label != nullptr) {
        label->setString(text);
    }
}

}  // namespace

GameScene* GameScene::node() {
    return SceneFile::loadLayer<GameScene, GameSceneLoader>("GameScene.ccbi", "GameScene");
}

// The scene is returned even when the layer fails to load, and is then empty. The resume flag has
// to be set before the layer enters, as onEnter starts the run.
engine::Scene* GameScene::scene(bool isResume) {
    engine::Scene* scene = engine::Scene::create();
    if (GameScene* layer = node()) {
        layer->setIsResume(isResume);
        scene->addChild(layer);
    }
    return scene;
}

GameScene* GameScene::create() {
    return createGameLayer<GameScene>();
}

// Seeds the generator that randomBelow draws gem colours from, so boards differ between runs. Key
// events are switched on for the back key handled in onKeyReleased.
bool GameScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    engine::platform::seedRandom(static_cast<unsigned>(engine::platform::wallClock()));
    setKeyboardEnabled(true);
    return true;
}

std::function<void(engine::Ref*)> GameScene::onResolveMenuItemSelector(engine::Ref* target,
                                                                       const std::string& name) {
    return resolveSceneSelector(
        this, target, name, sceneSelector("onPropItemClicked", &GameScene::onPropItemClicked),
        sceneSelector("onPropCancelClicked", &GameScene::onPropCancelClicked));
}

std::function<void(engine::Ref*, engine::ControlEvent)> GameScene::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    // The names are those written in the scene file, and a method's own name may differ:
    // "btnPauseClicked" leads to onPauseClicked.
    return resolveSceneSelector(
        this, target, name, sceneSelector("btnPauseClicked", &GameScene::onPauseClicked),
        sceneSelector("onPropClicked", &GameScene::onPropClicked),
        sceneSelector("onContinueGameButtonClicked", &GameScene::onContinueGameButtonClicked));
}

bool GameScene::onAssignMember(engine::Ref* target, const std::string& memberName,
                               engine::Node* node) {
    // Names meant for another target are refused. A node the scene file lacks leaves its member
    // empty, which is why the code below tests members before use.
    return target == this &&
           bindSceneMembers(
               node, memberName, sceneMember("gameLayer", gameLayer),
               sceneMember("lblScoreStub", lblScoreStub),
               sceneMember("lblHighScoreStub", lblHighScoreStub),
               sceneMember("lblStageStub", lblStageStub),
               sceneMember("lblTargetStub", lblTargetStub),
               sceneMember("lblNewStageLevel", lblNewStageLevel),
               sceneMember("lblNewStageTarget", lblNewStageTarget),
               sceneMember("layerProp", layerProp), sceneMember("btnProp", btnProp),
               sceneMember("layerContinue", layerContinue),
               sceneMember("lbLeftCountStub", lbLeftCountStub),
               sceneMember("lbBonusScoreStub", lbBonusScoreStub),
               sceneMember("layerFinish", layerFinish), sceneMember("lbHint", lbHint),
               sceneMember("btnPause", btnPause), sceneMember("btnPropMore", btnPropMore),
               sceneMember("lbContinue", lbContinue),
               sceneMember("lbHighScoreLabel", lbHighScoreLabel),
               sceneMember("lbStageLabel", lbStageLabel),
               sceneMember("lbTargetLabel", lbTargetLabel),
               sceneMember("lbPropLayerInfo", lbPropLayerInfo), sceneMember("grayMask", grayMask),
               sceneMember("btnShare", btnShare),
               sceneMember("lbCandyBowlCountStub", lbCandyBowlCountStub),
               sceneMember("nodeTopBottom", nodeTopBottom), sceneMember("nodeTopTop", nodeTopTop),
               sceneMember("loadingAd", loadingAd));
}

// Puts a digit label in the place of a layout label, taking over its anchor, position, scale,
// parent and draw order; the stub stays in the tree, hidden. Returns null if the stub is missing
// or unattached. The parent owns the new label, so the returned pointer is good as long as that
// parent keeps it.
engine::Label* GameScene::replaceStub(engine::Label* stub, const char* charMap, int width,
                                      int height, char first) {
    if (stub == nullptr || stub->getParent() == nullptr) {
        return nullptr;
    }
    stub->setVisible(false);
    engine::Label* label = engine::Label::createWithCharMap("", charMap, width, height, first);
    if (label == nullptr) {
        return nullptr;
    }
    label->setAnchorPoint(stub->getAnchorPoint());
    label->setPosition(stub->getPosition());
    // The stub's scale sizes the digits for their place.
    label->setScale(stub->getScaleX(), stub->getScaleY());
    stub->getParent()->addChild(label, stub->getLocalZOrder());
    return label;
}

void GameScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // Null when the scene file came without animations; playTimeline then does nothing.
    animationManager = dynamic_cast<engine::AnimationManager*>(getUserObject());
    if (animationManager != nullptr) {
        animationManager->setDelegate(this);
    }
    GameData* record = GameData::getInstance();
    if (record->isMusicOn()) {
        engine::Audio::getInstance().playBackgroundMusic("sounds/bg2.mp3", true);
    }

    lblStage = replaceStub(lblStageStub.get(), kDigitScore, 16, 28, '0');
    lblHighScore = replaceStub(lblHighScoreStub.get(), kDigitScore, 16, 28, '0');
    lblScore = replaceStub(lblScoreStub.get(), kDigitScore, 16, 28, '0');
    lblTarget = replaceStub(lblTargetStub.get(), kDigitScore, 16, 28, '0');

    if (btnProp && btnProp->getParent() != nullptr) {
        engine::Sprite* full =
            engine::Sprite::createWithSpriteFrameName("images/btn_candy_bowl.png");
        candyBowlGauge = full != nullptr ? engine::ProgressTimer::create(full) : nullptr;
        if (candyBowlGauge != nullptr) {
            candyBowlGauge->setMidpoint(engine::Vec2(0.5f, 0));
            candyBowlGauge->setBarChangeRate(engine::Vec2(0, 1));
            // updateCoins later sets this to 0 or 100, so the bowl shows as empty or full and
            // never in between.
            candyBowlGauge->setPercentage(0);
            candyBowlGauge->setAnchorPoint(btnProp->getAnchorPoint());
            candyBowlGauge->setPosition(btnProp->getPosition());
            btnProp->getParent()->addChild(candyBowlGauge, btnProp->getLocalZOrder());
        }
    }
    lbCandyBowlCount = replaceStub(lbCandyBowlCountStub.get(), kDigitBowl, 22, 36, '/');
    lbLeftCount = replaceStub(lbLeftCountStub.get(), kDigitLeft, 26, 40, '0');
    lbBonusScore = replaceStub(lbBonusScoreStub.get(), kDigitLeft, 26, 40, '0');

    // These globals survive the previous scene: a run that ended with four columns left would
    // otherwise start the next board with gCurrentWidth at 4.
    gBoardChangedSinceEvaluation = true;
    gCurrentWidth = kBoardWidth;
    gScore = gHighScore = gCurrentStage = 0;

    if (lbHint) {
        lbHint->setVisible(false);
    }
    setText(lbContinue.get(), LocalizedString("game_continue", nullptr));
    setText(lbHighScoreLabel.get(), LocalizedString("game_label_high_score", nullptr));
    setText(lbStageLabel.get(), LocalizedString("game_label_stage", nullptr));
    setText(lbTargetLabel.get(), LocalizedString("game_label_target", nullptr));
    if (nodeTopBottom) {
        // The score box's caption, which the game does not bind, is found by its name.
        setText(dynamic_cast<engine::Label*>(nodeTopBottom->getChildByName("lbScoreLabel")),
                LocalizedString("game_label_score", nullptr));
    }
    setText(lbPropLayerInfo.get(), LocalizedString("game_prop_info", nullptr));
    if (layerFinish) {
        // The stage-end panel names its two figures.
        const std::pair<const char*, const char*> captions[] = {
            {"lbLeftCaption", "game_label_left"}, {"lbBonusCaption", "game_label_bonus"}};
        for (const auto& [name, key] : captions) {
            setText(dynamic_cast<engine::Label*>(layerFinish->getChildByName(name)),
                    LocalizedString(key, nullptr));
        }
    }

    // Has to follow the creation of the bowl gauge and the coin label, which it fills in.
    updateCoins();
    if (btnShare) {
        btnShare->setVisible(false);
    }
    if (nodeTopTop) {
        if (engine::Node* badge = nodeTopTop->getChildByTag(1)) {
            badge->setVisible(false);
        }
    }
    if (btnPropMore) {
        // The "+" beside the coin count leads to the ways of earning coins.
        btnPropMore->setTouchUpInsideHandler([this](engine::Ref*, engine::ControlEvent) {
            DialogButtons::playClickSound();
            if (GetCoinsLayout* dialog = GetCoinsLayout::getLayer()) {
                addChild(dialog, kDialogZOrder);
            }
        });
    }

    // Loaded before the loop below, which asks for gem pictures by frame name.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("syms.plist");
    // Gives each colour's item in the prop menu the picture of its gem; an item or picture that is
    // missing is passed over.
    for (int colour = 0; colour < kNumGemColors; ++colour) {
        auto* item = dynamic_cast<engine::MenuItemSprite*>(propItem(colour));
        engine::Sprite* gem =
            engine::Sprite::createWithSpriteFrameName(formatted(gGemNameFormat, colour));
        if (item != nullptr && gem != nullptr) {
            item->setNormalImage(gem);
        }
    }
    if (layerProp) {
        propLayerHome = layerProp->getPosition();
    }
    if (layerFinish) {
        layerFinish->setVisible(false);
    }
    // Stays off until onUpdate sees the board filled. The back key checks the same button, so it
    // cannot open the pause dialog earlier either.
    setPauseEnabled(false);

    addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, 255}, 320, kBannerHeight),
             kBannerZOrder);
}

// The order matters: the board layer and gGameLayer must exist before startRun, since gem pictures
// are attached to gGameLayer as they are made.
void GameScene::onEnter() {
    engine::Layer::onEnter();
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        processClick(touch->getLocation());
        // The tap is acted on when the finger goes down. Returning false leaves the touch
        // unclaimed, so no move or end events follow.
        return false;
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
        touchListener, kBoardTouchPriority);

    // Left over from an earlier lost run, a true value would make the first onUpdate unschedule
    // itself.
    gIsAllGameOver = false;
    gAnimationManager = animationManager;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("syms.plist");
    engine::Size boardSize =
        gameLayer ? gameLayer->getContentSize() : engine::Size(kBoardSide, kBoardSide);
    engine::Node* board = engine::Node::create();
    board->setContentSize(boardSize);
    // Pop-ups get their own node outside the clip, so they can fly beyond the board's edge towards
    // the score.
    engine::Node* overlay = engine::Node::create();
    overlay->setContentSize(boardSize);

    // A board that fits keeps scale 1: a scale left over from a shorter screen would put taps
    // in the wrong cells. The frame is wider than the cells, so a screen narrower than the
    // frame shrinks the board too, keeping the frame's rounded corners on screen.
    const engine::Size window = engine::Director::getInstance().getWinSize();
    // Height left for the board after 110 above and 65 below: 305 on a screen 480 high.
    const float room = window.height - kTopBarHeight - kBottomBarHeight;
    float frameWidth = kBoardSide;
    if (engine::Node* frame = gameLayer ? gameLayer->getChildByName("boardFrame") : nullptr) {
        frameWidth = std::max(frameWidth, frame->getBoundingBox().size.width);
    }
    // The tightest limit wins. On a 320 by 480 screen with a 320 frame the height gives 305 / 320
    // = 0.953 and the width gives 1, so the board shrinks to 0.953; at a height of 568 there is
    // room for 393 and it stays at 1.
    gScale = std::min({1.0f, room / kBoardSide, window.width / frameWidth});
    if (gameLayer) {
        gameLayer->setScale(gScale);
        if (nodeTopBottom) {
            // The shrunken board's top edge sinks, and the box above it follows: a 320 high layer
            // at scale 0.953125 loses 15 points.
            nodeTopBottom->setPositionY(nodeTopBottom->getPositionY() -
                                        gameLayer->getContentSize().height * (1 - gScale));
        }
        BoardClip* clip = engine::createAutoreleased<BoardClip>();
        clip->setContentSize(boardSize);
        clip->addChild(board);
        gameLayer->addChild(clip, 0);
        // The overlay copies the layer's anchor, position and scale so that a gem's position in
        // the board means the same spot here; removeConnectedGems relies on that when it places
        // pop-ups.
        overlay->setIgnoreAnchorPointForPosition(true);
        overlay->setAnchorPoint(gameLayer->getAnchorPoint());
        overlay->setPosition(gameLayer->getPosition());
        overlay->setScale(gScale);
    } else {
        addChild(board, 0);
    }
    addChild(overlay, kScoreLayerZOrder);
    gGameLayer = board;
    startHover(board, kBoardTouchPriority);
    gScoreLayer = overlay;

    ProgressSaver::setSaver(this, [] {
        // A board still filling or a run already over is not written, so it cannot replace the
        // last good record.
        if (isStageInPlay()) {
            save();
        }
    });

    startRun();
    scheduleBoardUpdate();
    gScoreLabel = lblScore;
}

void GameScene::onExit() {
    // Goes first, because a save made after setupBoard below would record an empty board.
    ProgressSaver::clearSaver(this);
    if (touchListener != nullptr) {
        engine::Director::getInstance().getEventDispatcher().removeEventListener(touchListener);
        touchListener = nullptr;
    }
    stopHover();
    // The board's pictures live in this scene; the next classic scene starts from the store.
    if (isAncestorOf(this, gGameLayer)) {
        setupBoard();
        gLeftGems.clear();
        gGameLayer = nullptr;
        gScoreLayer = nullptr;
        gScoreLabel = nullptr;
    }
    // Same rule: a manager set by a newer scene is left in place.
    if (gAnimationManager == animationManager) {
        gAnimationManager = nullptr;
    }
    engine::Layer::onExit();
}

// The back key acts like the pause button and is ignored whenever that button is missing or
// disabled.
void GameScene::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) {
    engine::Layer::onKeyReleased(keyCode, event);
    if (keyCode == engine::EventKeyboard::KeyCode::KEY_BACK && btnPause && btnPause->isEnabled()) {
        openPauseDialog();
    }
}

void GameScene::onPauseClicked(engine::Ref*, engine::ControlEvent) {
    openPauseDialog();
}

void GameScene::openPauseDialog() {
    // One pause dialog at a time: the back key is heard under an open one.
    for (engine::Node* child : getChildren()) {
        if (dynamic_cast<PauseLayer*>(child) != nullptr) {
            return;
        }
    }
    DialogButtons::playClickSound();
    if (g_pAnalytics != nullptr) {
        g_pAnalytics->logEvent("onPauseClicked");
    }
    if (PauseLayer* dialog = PauseLayer::getLayer()) {
        addChild(dialog, kDialogZOrder);
    }
}

void GameScene::setPauseEnabled(bool enabled) {
    if (btnPause) {
        btnPause->setEnabled(enabled);
    }
}

// Turns a screen point into a cell, and returns false when there is no board layer or the point
// lies outside. With scale 1 and the layer at (0, 65), the point (100, 170) gives column 3 (100 /
// 32) and row 3 (105 / 32). Once the layer exists, x and y are written even if the result is
// false, so callers must test the result first.
bool GameScene::cellAt(const engine::Vec2& point, int& x, int& y) const {
    if (!gameLayer) {
        return false;
    }
    const engine::Vec2& origin = gameLayer->getPosition();
    float dx = point.x - origin.x;
    if (gScale < 1) {
        // A shrunken board is centred across its width, so its left edge moves in by half of what
        // was lost: 7.5 points for a width of 320 at scale 0.953125. The bottom edge stays put,
        // hence no such step for y.
        dx -= gameLayer->getContentSize().width * (1 - gScale) / 2;
    }
    // Rounded down, not towards zero: a tap 5 points left of the board must give column −1, not 0.
    x = static_cast<int>(std::floor(dx / (gScale * kGemSize)));
    y = static_cast<int>(std::floor((point.y - origin.y) / (gScale * kGemSize)));
    return x >= 0 && y >= 0 && x < kBoardWidth && y < kBoardHeight;
}

// In single-tap mode a tap removes its group at once. In two-tap mode the first tap selects a
// group and a tap on a selected gem removes it; a tap elsewhere moves the selection. Brush mode
// takes the tap before either.
void GameScene::processClick(const engine::Vec2& point) {
    int x = 0, y = 0;
    if (isLeaving || !cellAt(point, x, y) || gIsGameOver) {
        return;
    }
    // The board may change now: the per-frame update wakes from its rest.
    scheduleBoardUpdate();
    const int i = x + kBoardWidth * y;
    if (isBrushMode) {
        handleBrushTap(i);
        return;
    }
    const bool singleTap = GameData::getInstance()->isSingleTap();
    // In single-tap mode markConnectedGems just counts, so a group of two or more is ready to go.
    // In two-tap mode the flag left by an earlier tap decides.
    const bool removes = singleTap ? markConnectedGems(x, y) > 1 : gBoardMarked[i] != 0;
    if (!removes) {
        if (!singleTap) {
            clearSelection();
            markConnectedGems(x, y);
        }
        return;
    }
    // Read before the removal, which overwrites the cell with −2.
    const int colour = gBoard[i];
    if (colour >= 0 && colour < kNumGemColors) {
        if (engine::ParticleSystem* sparks =
                engine::ParticleSystem::create("particles/bomb.plist")) {
            sparks->setStartColor(opaque(kParticleColours[colour]));
            sparks->setEndColor(opaque(kParticleColours[colour]));
            sparks->setAutoRemoveOnFinish(true);
            sparks->setPosition(point);
            addChild(sparks, kParticleZOrder);
        }
    }
    // The group is searched afresh from the present colours, so a selected gem that the brush has
    // since recoloured may have no partner left; the call then returns false and nothing is
    // removed.
    if (removeConnectedGems(x, y)) {
        GameSound::playEffect("sounds/syms.wav");
        if (lbHint) {
            lbHint->setVisible(false);
        }
        // Gems still showing a selection (one repainted by the brush) go back to normal too.
        clearSelection();
    }
}

// Flags are dropped for every cell, but a picture is restored just where a gem still stands.
void GameScene::clearSelection() {
    for (int i = 0; i < kNumTotalGems; ++i) {
        if (gBoardMarked[i] == 0) {
            continue;
        }
        gBoardMarked[i] = 0;
        engine::Sprite* sprite = gBoardSprites[i].get();
        if (sprite != nullptr && gBoard[i] >= 0) {
            // The blink repeats without end and may be caught halfway through a fade, so it is
            // stopped and the opacity set back to full before the normal frame returns.
            sprite->stopAllActions();
            sprite->setOpacity(255);
            sprite->setSpriteFrame(formatted(gGemNameFormat, gBoard[i]));
        }
    }
}

// Removes the group around a cell and returns whether there was one; a lone gem or an empty cell
// changes nothing. The cells are marked here, while the gems above start to fall in the next
// removeMarkedGems.
bool GameScene::removeConnectedGems(int x, int y) {
    if (x < 0 || y < 0 || x >= kBoardWidth || y >= kBoardHeight) {
        return false;
    }
    CellList group;
    findConnectedGems(group, x, y);
    const int n = static_cast<int>(group.size());
    if (n < 2) {
        return false;
    }
    if (gScoreLayer != nullptr) {
        const float layerScale = gScoreLayer->getScale();
        // In the overlay's own coordinates. Dividing by its scale cancels the shrinking across the
        // width: 245 for a width of 320 at scale 1, about 257 at 0.953125.
        const engine::Vec2 scoreCorner((gScoreLayer->getContentSize().width - 75) / layerScale,
                                       340);
        // Each gem sends up a label with n * 5, and n of them add up to the n * n * 5 scored
        // below: a group of 4 shows 20 four times and earns 80. This must run before the cells are
        // cleared, as it reads the pictures' positions.
        for (int k = 0; k < n; ++k) {
            engine::Sprite* gem = gBoardSprites[group[k]].get();
            engine::Label* popUp =
                engine::Label::createWithCharMap(std::to_string(n * 5), kDigitBowl, 22, 36, '/');
            if (gem == nullptr || popUp == nullptr) {
                continue;
            }
            popUp->setScale(0.8f);
            const engine::Size size = gem->getContentSize();
            popUp->setPosition(gem->getPosition() + engine::Vec2(size.width / 2, size.height / 2));
            gScoreLayer->addChild(popUp);
            popUp->runAction(engine::Sequence::create(
                engine::DelayTime::create(k * 0.1f),
                engine::Spawn::create(
                    engine::EaseBackOut::create(engine::MoveTo::create(1.0f, scoreCorner)),
                    engine::EaseBackOut::create(engine::ScaleTo::create(1.0f, 1.0f))),
                engine::RemoveSelf::create()));
        }
    }
    gBoardChangedSinceEvaluation = true;
    addScore(n * n * 5);

    if (const char* praise = praiseFor(n)) {
        if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(praise)) {
            const engine::Size window = engine::Director::getInstance().getWinSize();
            picture->setPosition(window.width / 2, 200);
            picture->setScale(0.1f);
            addChild(picture, kPraiseZOrder);
            // The word grows for one second while it rises during the first half of it; with the
            // wait and the fade it is gone after two seconds.
            picture->runAction(engine::Sequence::create(
                engine::Spawn::create(
                    engine::MoveTo::create(0.5f,
                                           engine::Vec2(window.width / 2, window.height * 0.7f)),
                    engine::ScaleTo::create(1.0f, 1.0f)),
                // The second it waits ends in a fade, so the word leaves instead of vanishing.
                engine::DelayTime::create(0.6f), engine::FadeOut::create(0.4f),
                engine::RemoveSelf::create()));
        }
        GameSound::playEffect("sounds/Good.wav");
    }

    for (int i : group) {
        // One step below −1, so the next onUpdate clears the cell and lets the gems above fall.
        gBoard[i] = -2;
        if (engine::Sprite* sprite = gBoardSprites[i].get()) {
            // Taken off the layer while the board still holds its reference; the reset after it
            // then lets go of the picture.
            sprite->removeFromParent();
        }
        gBoardSprites[i].reset();
    }
    updateCoins();
    return true;
}

// Adds the points, then checks two thresholds: the stage target, announced once, and the best
// score, which is stored as soon as it is beaten instead of at the end of the run.
void GameScene::addScore(int points) {
    gScore += points;
    setText(lblScore, std::to_string(gScore));
    if (gScore >= getStageTarget(gCurrentStage) && !gIsFinishStageShown) {
        // Has to match the timeline's name in the scene file letter by letter.
        playTimeline("FinisStage");
        GameSound::playEffect("sounds/finish-stage.wav");
        gIsFinishStageShown = true;
    }
    if (gScore <= gHighScore) {
        return;
    }
    gHighScore = gScore;
    GameData* record = GameData::getInstance();
    engine::UserDefault& store = engine::UserDefault::getInstance();
    // Must be asked before setHighScore below, after which the stored score is no longer 0.
    // Setting the flag here keeps the reward from being paid in a first run, where every point is
    // a new best.
    if (record->getHighScore() == 0) {
        // The very first run sets the first best score; beating it is what earns coins.
        store.setBoolForKey("newHighScoreAwarded", true);
    }
    record->setHighScore(gHighScore);
    setText(lblHighScore, std::to_string(gHighScore));
    // The flag allows one reward of 5 coins, however often the best score rises afterwards while
    // it stays set.
    if (!store.getBoolForKey("newHighScoreAwarded", false)) {
        store.setBoolForKey("newHighScoreAwarded", true);
        record->addPropCount(5);
        updateCoins();
        engine::AnalyticsStubs::onReward(5, "破纪录");
        GameSound::playEffect("sounds/record-breaking.wav");
        playTimeline("NewHighScore");
    }
}

// Reads the balance from the store each time, as coins can also be added outside this scene. Call
// it after a change to bring the label and bowl up to date.
void GameScene::updateCoins() {
    const int coins = GameData::getInstance()->getPropCount();
    setText(lbCandyBowlCount, formatted("/%d", coins));
    if (candyBowlGauge != nullptr) {
        candyBowlGauge->setPercentage(coins > 0 ? 100 : 0);
    }
}

void GameScene::showToast(const std::string& text) {
    Toast::showIn(this, text, 0.5f);
}

void GameScene::playTimeline(const char* name) {
    if (animationManager != nullptr) {
        animationManager->runAnimationsForSequenceNamed(name);
    }
}

// Called on entering and again by each tap on the board, because onUpdate unschedules itself when
// nothing moves. The key must stay the same as the one used there.
void GameScene::scheduleBoardUpdate() {
    schedule([this](float dt) { onUpdate(dt); }, "onUpdate");
}

// Runs one frame of the board: clear marked cells, add gems or close columns, then let gems fall.
// Clearing comes first so that gems freed by a tap start to fall in the same frame and a column
// just emptied can close.
void GameScene::onUpdate(float) {
    // The board may change under a still pointer.
    refreshHoverOutline();
    if (gIsAllGameOver) {
        // A lost run waits for the continue offer's buttons; nothing here can change.
        unschedule("onUpdate");
        return;
    }
    // Stays scheduled here, so the board starts moving by itself once the stage is ready.
    if (!gIsStageInited || gIsGameOver || isLeaving) {
        return;
    }
    removeMarkedGems();
    if (!gInitedBoardSprite) {
        fillBoardStep();
        // True once, on the frame when filling ends; from then on the pause button and the back
        // key work.
        if (checkBoardFilled()) {
            setPauseEnabled(true);
        }
    }
    // Not while filling: columns that have yet to receive their first gem would count as empty and
    // be closed.
    if (gInitedBoardSprite) {
        compactColumns();
    }
    updateFallingGems();
    // A move is looked for on a board at rest, since falling gems may still land beside a partner.
    if (!isBoardSettled()) {
        return;
    }
    if (gInitedBoardSprite && !findMove()) {
        // No two equal neighbours are left, so the stage ends; the update stops first so that
        // createGameOver is not called again on the next frame.
        engine::Audio::getInstance().stopAllEffects();
        unschedule("onUpdate");
        createGameOver();
    } else if (gInitedBoardSprite) {
        // A settled board with a move left has nothing to do until the next tap, so a still
        // screen costs nothing; the tap wakes the update.
        unschedule("onUpdate");
    }
}

// True from the moment the board is filled until the stage or the run ends; the progress saver
// asks this before it writes.
bool GameScene::isStageInPlay() {
    return gIsStageInited && gInitedBoardSprite && !gIsGameOver && !gIsAllGameOver;
}
