#pragma once

#include <array>
#include <string>
#include <vector>

#include "GameLayerLoader.h"
#include "SceneFileOwner.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "passmode/LevelBoard.h"
#include "passmode/LevelBoardBlast.h"
#include "passmode/LevelMapReader.h"
#include "passmode/LevelPlay.h"
#include "passmode/LevelState.h"

namespace engine {
class AnimationManager;
class EventListenerTouchOneByOne;
class Label;
class ProgressTimer;
class Scene;
class Sprite;
class TMXTiledMap;
class Touch;
}  // namespace engine

namespace passmode {

class Candy;
class GuideLayer;
struct LevelItem;

// The scene in which one level is played: the shaped 9 × 9 board read from the level's map, the
// taps that clear groups, the falls, slides and refills that follow, and the HUD of score,
// stars, moves and targets. The rules live in `LevelBoard`; this scene keeps one piece node per
// occupied cell (`candyGrid`, plain pointers to children of the board) in step with it and
// turns what each rule reports into animations, whose ends it reports back. Made from
// "passmode/GameScene.ccbi"; plays the level the record names as current. Its files are split
// by concern: GameScene.cpp (set-up and the level start), GameSceneTap.cpp (touches and
// removals), GameSceneBlast.cpp (power pieces going off, power hints), GameSceneRefill.cpp
// (falls and the end of a move), GameSceneFinish.cpp (the moves, the end of the level and its
// records), GameSceneHud.cpp. Main thread only.
class GameScene : public engine::Layer, public SceneFileOwner, public LevelPlay {
public:
    static constexpr int kDialogZOrder = 200;
    static constexpr int kEffectZOrder = 50;
    static constexpr int kScoreZOrder = 60;
    static constexpr int kBannerZOrder = 70;
    static constexpr int kAdStripZOrder = 1000;
    static constexpr int kGuideZOrder = 1000;
    static constexpr int kBorderZOrder = -5;
    static constexpr int kArrowZOrder = 5;
    // Action tags of a piece's vertical fall and diagonal slide.
    static constexpr int kFallTag = 102;
    static constexpr int kSlideTag = 104;
    // Action tag of a hinted piece's blinking.
    static constexpr int kHintTag = 101;
    // How long the refill after a tap waits for its blasts to show.
    static constexpr float kBlastRefillDelay = 0.4f;
    static constexpr int kTouchPriority = 1;
    // Levels up to this one fail at once when their moves run out; later ones offer moves.
    static constexpr int kLastLevelWithoutOffer = 4;
    // The bottom bar ("layerBottom"): tags of its buttons and of the parts of a power-up button.
    static constexpr int kPauseTag = 0;
    static constexpr int kFirstPowerUpTag = 1;
    static constexpr int kCoinsTag = 5;
    static constexpr int kPowerUpCount = 4;
    static constexpr int kPowerUpBadgeTag = 12;
    static constexpr int kPowerUpStockTag = 14;
    static constexpr int kPowerUpLockTag = 15;

    // A new scene holding a freshly loaded level layer; null when the file fails or the level's
    // row or map cannot be played (one error line says why), so the caller stays where it is.
    static engine::Scene* scene();
    // The loaded layer (autoreleased, not yet added anywhere), or null when the file fails.
    static GameScene* node();
    // For the loader: the bare object, before its file is read.
    static GameScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    // Whether the level's row and map could be read; a scene that could not shows nothing to
    // play and takes no taps.
    bool isLevelReady() const { return levelReady; }
    // The centre of cell (x, y) in board space.
    engine::Vec2 xyToBoxPos(int x, int y) const;
    int getRandomCandyType(const int* excluded) const { return board.getRandomCandyType(excluded); }

    // Play.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onButtonClicked(engine::Ref* sender, engine::ControlEvent event);
    // Whether power-up `number` (1 … 4) has opened by this level.
    bool isPowerUpOpen(int number) const;

    // The refill: one pass over the board; true when nothing was left to move.
    bool clearResult(int combo);
    void onClearEnd(Candy* piece, int combo);
    bool removeXR(int x, int y);
    void removeStep();
    // The bonus takes the moves that are left.
    void removeAllStep();
    // The end of a move, once the board is still: obstacles spread, then the level goes on,
    // goes into its bonus or ends. A node passed in (a hint that has done its part) goes first.
    void onHintHide(engine::Node* node = nullptr);
    // Turns one plain candy next to a QKL blocker into a blocker; at most one a move.
    void addQKL();
    // With no moves left the level ends: won when every target is met, else the out-of-moves
    // offer or the fail banner. False while moves are left.
    bool judgeFinish();
    // Ends the level as won whatever moves are left: the records (life back, highest level,
    // best score), the finish message and the win banner.
    void winLevel();

    // LevelPlay.
    void addStep(int moves) override;
    void showFinishBar(bool success) override;
    void updatePowerupShow() override;
    void updateCoins() override;

    // The quit request of the pause dialog: after the first move the quit confirmation asks
    // first; before it the level map comes back at once; a decided level ignores it.
    void onBack();

    // Power pieces: the blast of the piece at (x, y), played and scored at once; false when no
    // resting piece lies there. The board refills when the caller runs the refill.
    bool popS(int x, int y);
    bool popHS(int x, int y);
    bool popCS(int x, int y);
    bool popBZ(int x, int y);
    // Shows on every candy the power piece its group would make.
    void updatePowerHint();

    // Hints and reshuffles: looks for a move and lets its group blink after 5 s; with none, the
    // no-match banner and a reshuffle, and the fifth search in a row that finds none ends the
    // level (won when its targets are met, else lost).
    void findSolutionRetry();
    bool findSolution();
    void promptCandys(Candy* piece);
    // Recolours the plain candies and searches again.
    void shuffleCandys();
    // The end of the no-match banner.
    void onShowNoSwap(engine::Node* node);
    // Searches that found no move, in a row.
    int getNoMoveRetries() const { return noMoveRetries; }

    // The end-of-level bonus (GameSceneBonus.cpp): the banner, then every power piece left goes
    // off once and each move left makes a bomb of a random piece, until none is left.
    void changeToBonusMode();
    void onChangeToBonusModeEnd(engine::Node* banner);
    // The award step of the bonus; false outside it or with no move left.
    bool awardTime();
    bool hasPowerCandy() const;
    void popAllPower(engine::Node* node);
    void popAwardHSCandy();
    void onAwardAddFastBall(Candy* piece);
    void onChangeType(Candy* piece);
    void onPowerPop(Candy* piece);
    void onAwardFastBallMoved(engine::Node* marker);

    // The HUD.
    void showScore(int x, int y, int type, int value);
    void updateScore();
    void updateTargetShow();
    void showStepHint();

    // The tutorial of a guided level: whether a step is on screen (a dialog may cover it).
    bool isGuideShown() const;
    GuideLayer* getGuideLayer() const { return guideLayer; }

    // What a test or tool looks at.
    const LevelBoard& getBoard() const { return board; }
    Candy* candyAt(int x, int y) const { return candyGrid[cellCode(x, y)]; }
    const LevelItem* getLevelItem() const { return levelItem; }
    int getMovesLeft() const { return movesLeft; }
    int getScore() const { return score; }
    int getStepsUsed() const { return stepsUsed; }
    bool isInputEnabled() const { return inputEnabled; }
    bool isLevelStarted() const { return levelStarted; }
    bool isFinished() const { return finished; }
    // From the moment the targets are met; the awards start once the banner has gone.
    bool isBonusDecided() const { return bonusDecided; }
    bool isBonusMode() const { return bonusMode; }
    // The armed power-up, 0 for none.
    int getSelectedPowerUp() const { return selectedPowerUp; }
    int getPropsUsed() const { return propsUsed; }
    // Power-up button `number` (1 … 4) of the bottom bar, or null.
    engine::Node* powerUpButton(int number) const;
    // Completed moves: how many times the board has come to rest after a tap.
    int getMovesEnded() const { return movesEnded; }
    engine::Layer* getBottomLayer() const { return bottomLayer.get(); }
    engine::Layer* getGameLayer() const { return gameLayer.get(); }
    engine::Node* getScoreLayer() const { return scoreLayer; }
    engine::Node* getEffectLayer() const { return effectLayer; }
    engine::Node* getBannerLayer() const { return bannerLayer; }
    engine::Label* getScoreLabel() const { return lbScore.get(); }
    engine::Label* getMovesLabel() const { return lbLeftStep.get(); }
    engine::Layer* getStarsLayer() const { return layerStars.get(); }
    engine::Layer* getTargetsLayer() const { return layerTargetFruit.get(); }
    engine::ProgressTimer* getProgressBar() const { return progressBar; }

private:
    bool readLevel();
    void layOutContainers(engine::TMXTiledMap* map);
    void placePieces(const LevelMapReading& reading);
    void addBorder();
    void centreBoard(const LevelMapReading& reading);
    void buildThunderAnimation();
    void showIntroBanner();
    void startPlay();
    void openPauseDialog();
    // The tutorial: made when play starts, out of sight while a move runs, on to its next step
    // (or gone once it has ended) when the board has settled.
    void showGuide();
    void hideGuide();
    void advanceGuide();
    // The guide is hidden while its move runs: no touch may start another until its next step
    // is on screen.
    bool isWaitingForGuide() const;
    // The idle hint once the player has ended the guide without a move.
    void hintAfterGuide();
    // A touch in a guided power-up square presses the button it frames.
    void pressFramedButton(const engine::Rect& lit);

    // The power-up bar.
    void showPowerUpLocks();
    void pressPowerUp(int number);
    // Arms power-up `number` and shows it armed, or, with 0, puts every one away.
    void armPowerUp(int number);
    // Applies the armed power-up to the piece the touch began on in (x, y); false when that
    // piece does not take it, which leaves it armed.
    bool applyPowerUp(int x, int y);

    void addBonusDecorations();
    // Whether an award's piece is still on the board where it was chosen, in a level not yet
    // decided.
    bool isStillInItsCell(const Candy* piece) const;

    // Plays what the board reports.
    void playRemoval(const Removal& removal);
    void flyToTarget(Candy* piece, int target);
    void playMove(const PieceMove& move, int combo);
    void startFall(Candy* piece, const PieceMove& move, int combo);
    Candy* addPiece(int type, int state, int x, float row);
    void playParticle(const char* file, const engine::Vec2& at);
    bool playBlast(int x, int y, bool (LevelBoardBlaster::*pop)(int, int));
    void playBlasts(const BlastOutcome& outcome);
    void addThunderStroke(const engine::Vec2& at, float rotation);
    void stopPrompt();
    void forgetPrompt(Candy* piece);
    void showNoMatchBanner();
    void takeLifeOnFirstMove();
    void fillLevelState();
    void reportFinishScore(bool success);
    void failLevel();
    void openFinishPanel(bool success);
    bool hasDialogOpen() const;

    void initProgressBar();
    void placeStarMarkers();
    void initScoreLabels();
    void initTargetShow();
    void showMoves();

    LevelBoard board;
    std::array<Candy*, kBoardCells> candyGrid{};
    // Per column, the rows of its producer and of its bottom from the map (0 for none): where
    // the bonus's sparkles go.
    std::array<int, kBoardSize> columnTopRow{};
    std::array<int, kBoardSize> columnBottomRow{};
    const LevelItem* levelItem = nullptr;
    int movesLeft = 0;
    int score = 0;
    int stepsUsed = 0;
    int propsUsed = 0;
    bool levelReady = false;
    bool inputEnabled = false;
    bool levelStarted = false;
    bool finished = false;
    bool finishBarShown = false;
    bool bonusMode = false;
    // From the moment the bonus is decided no input changes the board, and it starts once.
    bool bonusDecided = false;
    bool popAllStarted = false;
    bool qklHit = false;
    // A tap's blasts have gone off and the refill waits for them to show.
    bool blastRefillPending = false;
    int selectedPowerUp = 0;
    // The armed power-up was pressed at a guided step: the tutorial's use costs nothing.
    bool guidedPowerUp = false;
    int noMoveRetries = 0;
    // The blinking pieces, counted so a piece that leaves the board can still be stopped.
    std::vector<engine::RefPtr<Candy>> promptList;
    int lastLandingCombo = 0;
    int movesEnded = 0;
    LevelState levelState;
    // Counted so a blast or a fall that frees the piece cannot leave the touch holding it.
    engine::RefPtr<Candy> touchedCandy;

    engine::RefPtr<engine::Layer> bottomLayer;
    engine::RefPtr<engine::Layer> layerBottom;
    engine::RefPtr<engine::Layer> gameLayer;
    engine::RefPtr<engine::Layer> layerStars;
    engine::RefPtr<engine::Layer> layerTargetFruit;
    engine::RefPtr<engine::Label> lbScore;
    engine::RefPtr<engine::Label> lbLeftStep;
    engine::RefPtr<engine::Label> lbCoins;
    engine::RefPtr<engine::Sprite> spriteProgressStub;

    // Children of this layer or of the board layers, made at set-up.
    engine::Node* piecesLayer = nullptr;
    engine::Node* effectLayer = nullptr;
    engine::Node* scoreLayer = nullptr;
    engine::Node* bannerLayer = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    GuideLayer* guideLayer = nullptr;
    engine::Vec2 boardHome;
    // Owned by the event dispatcher from onEnter to onExit.
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    // The root's user object, so it lives as long as this layer.
    engine::AnimationManager* animationManager = nullptr;
};

class GameSceneLoader : public GameLayerLoader<GameScene> {};

}  // namespace passmode
