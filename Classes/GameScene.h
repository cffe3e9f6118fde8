#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CoinDisplay.h"
#include "GameBoard.h"
#include "GameLayerLoader.h"
#include "SceneFileOwner.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManagerDelegate.h"
#include "engine/widgets/Control.h"

namespace engine {
class AnimationManager;
class ControlButton;
class DrawNode;
class EventListenerMouse;
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class ProgressTimer;
class Scene;
}  // namespace engine

// The classic mode's scene: the 10 × 10 board of gems with its HUD, the taps that remove
// groups, the score and best score, the stage flow (run start or resume, stage set-up, stage
// end with the leftover bonus, the continue offer) and the brush prop. Made from
// "GameScene.ccbi"; its timelines "FinisStage", "NewHighScore", "Win", "NewStage" and
// "GameOver" are played through the file's animation manager, with the scene as delegate.
// The board itself is module-level state (GameBoard.h) that this scene drives every frame.
// Main thread only.
class GameScene : public engine::Layer,
                  public SceneFileOwner,
                  public engine::AnimationManagerDelegate,
                  public CoinDisplay {
public:
    // Tags of the continue offer's buttons.
    enum ContinueTag { kTagContinue = 0, kTagGiveUp = 1 };
    // The coins a continue costs.
    static constexpr int kContinueCost = 5;
    static constexpr int kDialogZOrder = 200;

    // The loaded layer (autoreleased, not yet added anywhere), or null when the file fails.
    static GameScene* node();
    // A new scene holding a freshly loaded classic layer; `isResume` lets the run start from a
    // saved one (the main menu and continue pass true, a new game false).
    static engine::Scene* scene(bool isResume = false);
    // For the loader: the bare object, before its file is read.
    static GameScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;

    std::function<void(engine::Ref*)> onResolveMenuItemSelector(engine::Ref* target,
                                                                const std::string& name) override;
    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    void setIsResume(bool resume) { isResume = resume; }
    bool getIsResume() const { return isResume; }

    // Play.
    void processClick(const engine::Vec2& point);
    bool removeConnectedGems(int x, int y);
    void addScore(int points);
    void updateCoins() override;
    void showToast(const std::string& text);
    void onUpdate(float dt);
    void onPauseClicked(engine::Ref* sender, engine::ControlEvent event);

    // Stage flow.
    void initStage(int stage);
    void createGameOver();
    void updateGameOver();
    void onClearResultEnd();
    void onFinalScoreAniFinished(engine::Node* label);
    void onContinueGameButtonClicked(engine::Ref* sender, engine::ControlEvent event);
    // Saves the run and leaves for the main menu (the pause dialog's exit).
    void onBack();
    void showMainScene();
    void onShowScreenAd();

    // The brush.
    void onPropClicked(engine::Ref* sender, engine::ControlEvent event);
    void onPropItemClicked(engine::Ref* sender);
    void onPropCancelClicked(engine::Ref* sender);

    // True while a stage's board is filled and the stage is not over: what would be lost if
    // the app were ended now.
    static bool isStageInPlay();

    bool isBrushModeOn() const { return isBrushMode; }
    int getBrushColor() const { return brushColor; }
    engine::AnimationManager* getAnimationManager() const { return animationManager; }
    engine::Label* getScoreLabel() const { return lblScore; }
    engine::Label* getHighScoreLabel() const { return lblHighScore; }
    engine::Label* getStageLabel() const { return lblStage; }
    engine::Label* getTargetLabel() const { return lblTarget; }
    engine::Label* getCoinCountLabel() const { return lbCandyBowlCount; }
    engine::Label* getLeftCountLabel() const { return lbLeftCount; }
    engine::Label* getBonusScoreLabel() const { return lbBonusScore; }
    engine::ProgressTimer* getCoinGauge() const { return candyBowlGauge; }

private:
    void startRun();
    // Restores the normal look of every selected gem and clears the selection.
    void clearSelection();
    void handleBrushTap(int cell);
    // Slides the chooser back up and drops the chosen colour.
    void closeBrush();
    void stopBlinking(int colour);
    engine::Node* propItem(int colour) const;
    void setBannerTexts(int stage);
    void setPauseEnabled(bool enabled);
    void openPauseDialog();
    void openNoCoinsDialog();
    void playTimeline(const char* name);
    void scheduleBoardUpdate();
    // The board cell under a point of the scene; false off the board.
    bool cellAt(const engine::Vec2& point, int& x, int& y) const;

    // A mouse pointer outlines the group it is over (GameSceneHover.cpp).
    void startHover(engine::Node* board, int priority);
    void stopHover();
    void refreshHoverOutline();
    CellList groupUnderPointer() const;
    // Replaces a placeholder label by a digit label in the same place.
    engine::Label* replaceStub(engine::Label* stub, const char* charMap, int width, int height,
                               char first);

    engine::RefPtr<engine::Layer> gameLayer;
    engine::RefPtr<engine::Label> lblScoreStub;
    engine::RefPtr<engine::Label> lblHighScoreStub;
    engine::RefPtr<engine::Label> lblStageStub;
    engine::RefPtr<engine::Label> lblTargetStub;
    engine::RefPtr<engine::Label> lblNewStageLevel;
    engine::RefPtr<engine::Label> lblNewStageTarget;
    engine::RefPtr<engine::Layer> layerProp;
    engine::RefPtr<engine::ControlButton> btnProp;
    engine::RefPtr<engine::Layer> layerContinue;
    engine::RefPtr<engine::Label> lbLeftCountStub;
    engine::RefPtr<engine::Label> lbBonusScoreStub;
    engine::RefPtr<engine::Layer> layerFinish;
    engine::RefPtr<engine::Label> lbHint;
    engine::RefPtr<engine::ControlButton> btnPause;
    engine::RefPtr<engine::ControlButton> btnPropMore;
    engine::RefPtr<engine::Label> lbContinue;
    engine::RefPtr<engine::Label> lbHighScoreLabel;
    engine::RefPtr<engine::Label> lbStageLabel;
    engine::RefPtr<engine::Label> lbTargetLabel;
    engine::RefPtr<engine::Label> lbPropLayerInfo;
    engine::RefPtr<engine::LayerColor> grayMask;
    engine::RefPtr<engine::ControlButton> btnShare;
    engine::RefPtr<engine::Label> lbCandyBowlCountStub;
    engine::RefPtr<engine::Node> nodeTopBottom;
    engine::RefPtr<engine::Node> nodeTopTop;
    engine::RefPtr<engine::LayerColor> loadingAd;

    // Made by the scene, children of the scene file's nodes.
    engine::Label* lblScore = nullptr;
    engine::Label* lblHighScore = nullptr;
    engine::Label* lblStage = nullptr;
    engine::Label* lblTarget = nullptr;
    engine::Label* lbLeftCount = nullptr;
    engine::Label* lbBonusScore = nullptr;
    engine::Label* lbCandyBowlCount = nullptr;
    engine::ProgressTimer* candyBowlGauge = nullptr;
    // Owned by the event dispatcher from onEnter to onExit.
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::EventListenerMouse* mouseListener = nullptr;
    // Where the mouse pointer is, while it is over the screen with no button held.
    std::optional<engine::Vec2> pointer;
    // The group outlined now (sorted cells), drawn by `hoverOutline` over the board layer.
    CellList outlinedGroup;
    engine::DrawNode* hoverOutline = nullptr;
    // The root's user object, so it lives as long as this layer.
    engine::AnimationManager* animationManager = nullptr;

    bool isBrushMode = false;
    int brushColor = -1;
    bool isResume = false;
    int bonusScore = 0;
    engine::Vec2 bonusLabelHome;
    // Where the chooser rests while closed, as the scene file placed it.
    engine::Vec2 propLayerHome;
    // Set once the player has left through the pause dialog; the scene only waits to go.
    bool isLeaving = false;
};

class GameSceneLoader : public GameLayerLoader<GameScene> {};

// Play state of the classic run besides the board's (GameBoard.h).
extern bool gIsStageInited;         // a stage is set up; the per-frame update may run
extern bool gIsAllGameOver;         // the run is lost
extern bool gIsFinishStageShown;    // the target-reached banner played in this stage
extern bool gGameOverStageAdded;    // the stage that just ended was cleared
extern std::vector<int> gLeftGems;  // cells of the gems left at the stage end
extern engine::Node* gScoreLayer;   // overlay of the board for pop-ups; child of the scene
extern engine::Label* gScoreLabel;
extern float gScale;  // scale of the board frame
extern engine::AnimationManager* gAnimationManager;
