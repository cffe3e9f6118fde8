/*
 * Loads one level, lays its board out in stacked layers and leads the player from the opening
 * banner into play. Loading the scene file ends in onNodeLoaded(), where readLevel() fills the
 * board model from the level row and the tile map and then creates a Candy for each piece on it.
 * The result is kept in levelReady: scene() gives no scene without it, and onEnter() starts
 * nothing. Once entered, the board slides in, the banner shows the targets, and startPlay() opens
 * the input. The model and candyGrid describe the same cells and have to change together.
 */
#include "passmode/GameScene.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "BoardClip.h"
#include "MessageBridge.h"
#include "PauseLayer.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "TextFormat.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/labels/Label.h"
#include "engine/platform/Platform.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/widgets/Animation.h"
#include "engine/widgets/AnimationCache.h"
#include "passmode/Candy.h"
#include "passmode/CandyTypes.h"
#include "passmode/LevelItem.h"
#include "passmode/LevelNumbers.h"
#include "passmode/PassGameData.h"

namespace passmode {

namespace {

// Room the HUD above and the bars below leave the board: top bar, bottom bar, the advertising
// strip and a margin.
constexpr float kReservedHeight = 60 + 50 + 50 + 20;
constexpr float kBoardLift = 25;
constexpr float kAdStripHeight = 55;
constexpr float kSlideInSeconds = 0.5f;
constexpr float kBannerWait = 0.5f;
constexpr float kBannerMove = 0.5f;
constexpr float kBannerHold = 2.0f;
constexpr int kBoardSide = kBoardSize * static_cast<int>(kCellSize);

}  // namespace

engine::Scene* GameScene::scene() {
    GameScene* layer = node();
    // A level that could not be read gives null instead of a scene with an empty board, so callers
    // have to check the result.
    if (layer == nullptr || !layer->isLevelReady()) {
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

GameScene* GameScene::node() {
    return SceneFile::loadLayer<GameScene, GameSceneLoader>("passmode/GameScene.ccbi", "GameScene");
}

GameScene* GameScene::create() {
    return createGameLayer<GameScene>();
}

bool GameScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // Key events have to be switched on for onKeyReleased() to hear the back key.
    setKeyboardEnabled(true);
    return true;
}

std::function<void(engine::Ref*, engine::ControlEvent)> GameScene::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(this, target, name,
                                sceneSelector("onButtonClicked", &GameScene::onButtonClicked));
}

bool GameScene::onAssignMember(engine::Ref* target, const std::string& memberName,
                               engine::Node* node) {
    // Members are bound here while the scene file loads; readLevel() later refuses the level if
    // one of the two board containers is still null.
    return target == this &&
           bindSceneMembers(
               node, memberName, sceneMember("bottomLayer", bottomLayer),
               sceneMember("layerBottom", layerBottom), sceneMember("gameLayer", gameLayer),
               sceneMember("layerStars", layerStars),
               sceneMember("layerTargetFruit", layerTargetFruit), sceneMember("lbScore", lbScore),
               sceneMember("lbLeftStep", lbLeftStep), sceneMember("lbCoins", lbCoins),
               sceneMember("spriteProgressStub", spriteProgressStub));
}

void GameScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // The cast gives null when the user object is missing or is something other than an animation
    // manager.
    animationManager = dynamic_cast<engine::AnimationManager*>(getUserObject());
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("syms.plist");
    engine::LayerColor* adStrip =
        engine::LayerColor::create(engine::Color4B{0, 0, 0, 255}, 320, kAdStripHeight);
    adStrip->setIgnoreAnchorPointForPosition(true);
    adStrip->setPosition(0, 0);
    addChild(adStrip, kAdStripZOrder);
    engine::platform::seedRandom(static_cast<unsigned>(engine::platform::wallClock()));
    // The labels and the target display below need the moves, targets and board that readLevel()
    // sets up, so a failed read stops here and leaves the layer without them.
    levelReady = readLevel();
    if (!levelReady) {
        return;
    }
    initScoreLabels();
    initTargetShow();
    updateScore();
    updateTargetShow();
    MessageBridge::sendMessage("loadScreenAd");
}

// Works from data to nodes: the level row is checked first, then the map fills the model, then the
// layers and sprites are built from it. Returning false part way leaves what was already set in
// place, so the layer must not be played after a failure.
bool GameScene::readLevel() {
    PassGameData* record = PassGameData::getInstance();
    const int level = record->getCurrentLevel();
    levelItem = record->getLevelItem(level);
    const std::string mapName = formatted("share/map/m%d.tmx", level);
    if (levelItem == nullptr || levelItem->missingFields != 0 || bottomLayer == nullptr ||
        gameLayer == nullptr) {
        engine::logError("passmode::GameScene: level %d has no playable row in %s", level,
                         LevelTable::kFileName);
        return false;
    }
    std::vector<int> candyTypes = readLevelNumberList(levelItem->candyText);
    // One bad number refuses the whole level: a list holding 1, 2 and 7 fails because candies run
    // from 1 to 6. An empty list fails too, as there would be nothing to choose new candies from.
    if (candyTypes.empty() || std::any_of(candyTypes.begin(), candyTypes.end(),
                                          [](int type) { return !isNormalCandyType(type); })) {
        engine::logError("passmode::GameScene: level %d: the candy text of %s names no candy",
                         level, LevelTable::kFileName);
        return false;
    }
    // The targets must exist before applyMapTargetCounts() further down can adjust them.
    board.getTargets() = parseTargets(levelItem->targetText);
    board.setCandyTypes(std::move(candyTypes));
    board.setStageType(levelItem->stageType);
    showPowerUpLocks();
    initProgressBar();
    placeStarMarkers();
    movesLeft = levelItem->move;
    showMoves();

    // The piece pictures have to be in the frame cache before placePieces() runs, because a piece
    // without a frame is dropped from the board.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("share/candy.plist");
    buildThunderAnimation();
    updateCoins();
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(mapName);
    LevelMapReading reading;
    if (map == nullptr || !readLevelMap(*map, mapName, board, reading)) {
        return false;
    }
    // The board is shown by the Candy sprites that placePieces() adds, so the map's own "start"
    // tiles are hidden.
    map->getLayer("start")->setVisible(false);
    // The order matters here: placePieces() adds to the clip layer made in this call, and
    // centreBoard() at the end moves the effect and score layers made here as well.
    layOutContainers(map);
    placePieces(reading);
    applyMapTargetCounts(board.getTargets(), reading);
    columnTopRow = reading.columnTopRow;
    columnBottomRow = reading.columnBottomRow;
    addBorder();
    centreBoard(reading);
    return true;
}

void GameScene::buildThunderAnimation() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("ani/thunder.plist");
    engine::Animation* thunder = engine::Animation::create();
    // Three pictures at 0.2 seconds each make a run of 0.6 seconds. A frame missing from the cache
    // is skipped, which shortens the run.
    for (int frame = 1; frame <= 3; ++frame) {
        if (engine::SpriteFrame* picture =
                frames.getSpriteFrameByName(formatted("ani/thunder/thunder_%d.png", frame))) {
            thunder->addSpriteFrame(picture);
        }
    }
    thunder->setDelayPerUnit(0.2f);
    engine::AnimationCache::getInstance().addAnimation(thunder, "thunder");
}

void GameScene::layOutContainers(engine::TMXTiledMap* map) {
    const engine::Size window = engine::Director::getInstance().getWinSize();
    const engine::Size boardSize = map->getContentSize();
    // The reserved heights add up to 180. A window 480 high leaves 300, so a board side above 300
    // shrinks to fit, while a smaller one keeps its size because the scale is capped at 1.
    const float scale = std::min(1.0f, (window.height - kReservedHeight) / kBoardSide);
    const engine::Vec2 centre(window.width * 0.5f, window.height * 0.5f + kBoardLift);
    // Giving every container the same size, anchor, position and scale makes one cell position
    // mean the same spot in all of them, so effects and scores land on their pieces.
    auto place = [&](engine::Node* layer) {
        layer->setContentSize(boardSize);
        layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        layer->setIgnoreAnchorPointForPosition(false);
        layer->setPosition(centre);
        layer->setScale(scale);
    };
    place(bottomLayer.get());
    map->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The map is centred inside a container of its own size, so its tiles line up with the cell
    // positions counted from the container's corner.
    map->setPosition(boardSize.width / 2, boardSize.height / 2);
    bottomLayer->addChild(map);
    place(gameLayer.get());
    // New pieces enter from above the board's top row; only the board's square shows them.
    BoardClip* clip = engine::createAutoreleased<BoardClip>();
    clip->setContentSize(boardSize);
    gameLayer->addChild(clip);
    piecesLayer = clip;
    effectLayer = engine::Layer::create();
    place(effectLayer);
    addChild(effectLayer, kEffectZOrder);
    scoreLayer = engine::Layer::create();
    place(scoreLayer);
    addChild(scoreLayer, kScoreZOrder);
    // This layer is not passed through place(): the banner is positioned in window coordinates and
    // must not be scaled with the board.
    bannerLayer = engine::Layer::create();
    addChild(bannerLayer, kBannerZOrder);
}

// The half added to each index gives the centre of the cell: column 2 lies 2.5 cell widths from
// the left edge.
engine::Vec2 GameScene::xyToBoxPos(int x, int y) const {
    return engine::Vec2((x + 0.5f) * kCellSize, (y + 0.5f) * kCellSize);
}

// The row is a float, so a piece can also start between cells or above the board. The new sprite
// is neither given a cell nor entered in candyGrid; the caller does both.
Candy* GameScene::addPiece(int type, int state, int x, float row) {
    Candy* piece = Candy::create(type, state);
    if (piece == nullptr) {
        return nullptr;
    }
    piece->setPosition((x + 0.5f) * kCellSize, (row + 0.5f) * kCellSize);
    piecesLayer->addChild(piece);
    return piece;
}

void GameScene::placePieces(const LevelMapReading& reading) {
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (!board.hasPiece(x, y)) {
                continue;
            }
            const BoardPiece& piece = board.pieceAt(x, y);
            Candy* candy = addPiece(piece.type, piece.state, x, static_cast<float>(y));
            if (candy == nullptr) {
                // A type without a picture cannot be shown, so it is not on the board either.
                engine::logError("passmode::GameScene: no picture for piece type %d at %d, %d",
                                 piece.type, x, y);
                // Clearing the model's cell as well keeps it in step with candyGrid, which gets no
                // entry for this piece.
                board.emptyCell(x, y);
                continue;
            }
            // The sprite's own cell and its place in the grid are set as a pair; if they differ, a
            // lookup by position and one by piece disagree.
            candy->setCell(static_cast<float>(x), static_cast<float>(y));
            candyGrid[cellCode(x, y)] = candy;
        }
    }
    for (const auto& [x, y] : reading.exitCells) {
        if (engine::Sprite* arrow =
                engine::Sprite::createWithSpriteFrameName("passmode_images/icon_down_arrow.png")) {
            // The arrow sits one cell below the exit, raised by 10. For an exit in row 0 that is
            // half a cell below the board's edge plus 10, which shows because bottomLayer is not
            // the clipped layer.
            arrow->setPosition((x + 0.5f) * kCellSize, (y - 1 + 0.5f) * kCellSize + 10);
            bottomLayer->addChild(arrow, kArrowZOrder);
        }
    }
}

void GameScene::addBorder() {
    // Both loops include kBoardSize because border tiles sit on the corners between cells, and a
    // row of cells has one more corner than it has cells. Corner 0, 0 is the container's origin.
    for (int l = 0; l <= kBoardSize; ++l) {
        for (int k = 0; k <= kBoardSize; ++k) {
            int number = borderTileNumber(board, l, k);
            if (number == 0) {
                continue;
            }
            if (engine::Sprite* tile =
                    engine::Sprite::create(formatted("share/border/Tile_%d@2x.png", number))) {
                tile->setPosition(kCellSize * l, kCellSize * k);
                bottomLayer->addChild(tile, kBorderZOrder);
            }
        }
    }
}

void GameScene::centreBoard(const LevelMapReading& reading) {
    const float width = bottomLayer->getContentSize().width;
    // The shift is added to the present position, so a second call would move the board again. The
    // other layers copy the result instead of adding the shift themselves, which keeps all four
    // aligned.
    bottomLayer->setPositionX(bottomLayer->getPositionX() + centringShift(reading, width));
    for (engine::Node* layer :
         {static_cast<engine::Node*>(gameLayer.get()), effectLayer, scoreLayer}) {
        layer->setPositionX(bottomLayer->getPositionX());
    }
}

void GameScene::onEnter() {
    engine::Layer::onEnter();
    if (!levelReady) {
        return;
    }
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    // A listener with a fixed priority is not tied to a node, and its callbacks hold a plain
    // pointer to this layer, so onExit() has to take it off again.
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
        touchListener, kTouchPriority);
    if (PassGameData::getInstance()->isMusicOn()) {
        engine::Audio::getInstance().playBackgroundMusic("sounds/bg2.mp3", true);
    }
    // The resting place must be saved before the loop moves the layers to x 320. One position
    // serves both, since they got the same height in layOutContainers() and the same x in
    // centreBoard(). The effect and score layers stay at rest and do not slide.
    boardHome = bottomLayer->getPosition();
    for (engine::Node* layer : {static_cast<engine::Node*>(bottomLayer.get()),
                                static_cast<engine::Node*>(gameLayer.get())}) {
        layer->setPositionX(320);
        layer->runAction(engine::MoveTo::create(kSlideInSeconds, boardHome));
    }
    showIntroBanner();
}

void GameScene::onExit() {
    // The listener is null when the level was not ready, because onEnter() returned before making
    // it.
    if (touchListener != nullptr) {
        engine::Director::getInstance().getEventDispatcher().removeEventListener(touchListener);
        touchListener = nullptr;
    }
    touchedCandy.reset();
    engine::Layer::onExit();
}

// Shows the targets on a banner that drops in, waits and leaves the way it came. The four steps
// take 0.5, 0.5, 2 and 0.5 seconds, so play starts after 3.5 seconds.
void GameScene::showIntroBanner() {
    engine::Sprite* banner =
        engine::Sprite::createWithSpriteFrameName("passmode_images/bg_game_target.png");
    if (banner == nullptr) {
        // Play must begin even without the picture, since the banner's last action is otherwise
        // what calls startPlay().
        startPlay();
        return;
    }
    const engine::Size window = engine::Director::getInstance().getWinSize();
    const engine::Size size = banner->getContentSize();
    // The banner starts a full height above the window's top edge, counted to its centre, which
    // leaves it out of sight; the same point serves as its way out.
    const engine::Vec2 start(window.width / 2, window.height + size.height);
    banner->setPosition(start);
    const TargetList& targets = board.getTargets();
    const int count = static_cast<int>(targets.size());
    engine::Node* row = engine::Node::create();
    row->setContentSize(engine::Size(60.0f * count, 50));
    // Moves the row left by half the distance between its first and last piece. With three targets
    // the shift is 60 and the pieces stand at 0, 60 and 120 in the row, which puts them at -60, 0
    // and 60 from the banner's middle. A single target needs no shift.
    row->setPosition(size.width / 2 - 30.0f * (count - 1), size.height / 2);
    for (int k = 0; k < count; ++k) {
        if (Candy* piece = Candy::create(targets[k]->type, kStatePlain)) {
            piece->setPosition(60.0f * k, 0);
            row->addChild(piece);
        }
        // The required number is added even when the piece above it has no picture, so the target
        // is still announced.
        engine::Label* required =
            engine::Label::createWithSystemFont(formatted("%d", targets[k]->required), "Arial", 13);
        required->setColor(engine::Color3B{255, 248, 58});
        required->setPosition(60.0f * k, -25);
        row->addChild(required);
    }
    banner->addChild(row);
    bannerLayer->addChild(banner);
    banner->runAction(engine::Sequence::create(
        engine::DelayTime::create(kBannerWait),
        engine::MoveTo::create(kBannerMove, engine::Vec2(window.width / 2, window.height / 2)),
        engine::DelayTime::create(kBannerHold), engine::MoveTo::create(kBannerMove, start),
        engine::CallFunc::create([this, banner] {
            banner->removeFromParent();
            startPlay();
        })));
}

void GameScene::startPlay() {
    // The guide comes first: while a step shows, the hint search starts no blinking.
    showGuide();
    // Input opens after this search call has returned, so no touch can change the board in
    // between.
    findSolutionRetry();
    inputEnabled = true;
    updatePowerHint();
}

void GameScene::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) {
    engine::Layer::onKeyReleased(keyCode, event);
    // Over a decided level or an open dialog the key would reopen a level that is over.
    if (keyCode == engine::EventKeyboard::KeyCode::KEY_BACK && !finished && !hasDialogOpen()) {
        openPauseDialog();
    }
}

void GameScene::openPauseDialog() {
    // When the pause dialog fails to load, nothing opens and the level simply goes on.
    if (PauseLayer* pause = PauseLayer::getLayer()) {
        addChild(pause, kDialogZOrder);
    }
}

}  // namespace passmode
