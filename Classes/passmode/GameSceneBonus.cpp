/*
 * Runs the bonus that spends the moves left at the end of a won level, as a chain of timed
 * actions. changeToBonusMode shows the banner, whose end switches bonusMode on and calls
 * awardTime. That step sets off the power pieces on the board the first time it finds some, and
 * otherwise turns random pieces into bombs, one for each move left. Both branches finish in
 * clearResult, which refills the board. Since blasts can take pieces away while later steps are
 * still waiting, each award step checks its piece again before acting.
 */
#include <algorithm>
#include <vector>

#include "GameSound.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "engine/sprites/Sprite.h"
#include "passmode/Candy.h"
#include "passmode/CandyTypes.h"
#include "passmode/GameScene.h"

namespace passmode {

namespace {

constexpr float kBannerLift = 20;
constexpr float kBannerGrow = 0.5f;
constexpr float kBannerHold = 1.0f;
constexpr float kBannerFade = 0.5f;
constexpr int kDecorationZOrder = -25;
// Decorations above and below a column sit this far into the rows beyond its ends; those left
// and right of a row this far outside its end cells.
constexpr float kColumnEndInset = 10;
constexpr float kRowEndOutset = 25;
// Sparkles spread wide along the end of a line and narrowly across it, so the two variances are
// mirror images.
const engine::Vec2 kColumnEndVariance(20, 8);
const engine::Vec2 kRowEndVariance(8, 20);
// The pop-all waits for the banner's sparkle, in two beats.
constexpr float kPopAllFirstWait = 0.2f;
constexpr float kPopAllSecondWait = 0.6f;
// Leaves the blasts of the pop-all on screen before the board starts to refill.
constexpr float kRefillWait = 0.4f;
// One award: its marker leaves 0.3 s after the one before, flies 0.3 s, the piece becomes a
// bomb and goes off 0.5 s later.
constexpr float kAwardSpacing = 0.3f;
constexpr float kMarkerFlight = 0.3f;
constexpr float kBombFuse = 0.5f;
// Where the award markers start: the moves counter's window point.
const engine::Vec2 kMarkerStart(40, -30);
// Types from here on are markers, never the centre of a blast.
constexpr int kMarkerTypes = 2000;

}  // namespace

void GameScene::changeToBonusMode() {
    // Set before the banner appears, while bonusMode waits for its end: in between, the bonus is
    // settled but awardTime still refuses to run.
    bonusDecided = true;
    // An armed power-up is put away; it was never spent.
    armPowerUp(0);
    GameSound::playEffect("sounds/achieve.wav");
    addBonusDecorations();
    engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("text/guoguan.png");
    if (banner == nullptr) {
        // The banner's end is what starts the awards, so without a banner it is called directly.
        onChangeToBonusModeEnd(nullptr);
        return;
    }
    const engine::Size window = engine::Director::getInstance().getWinSize();
    banner->setPosition(window.width / 2, window.height / 2 + kBannerLift);
    banner->setScale(0);
    bannerLayer->addChild(banner);
    // The awards start 2 s after the banner appears: 0.5 s growing, 1 s held and 0.5 s fading.
    banner->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kBannerGrow, 1), engine::DelayTime::create(kBannerHold),
        engine::FadeOut::create(kBannerFade),
        engine::CallFunc::create([this, banner] { onChangeToBonusModeEnd(banner); })));
}

void GameScene::addBonusDecorations() {
    // Read once: the board's ends take up to 36 of them in the frame the bonus starts.
    engine::ParticleSystem* loaded =
        engine::ParticleSystem::create("share/particle/twinkle2.plist");
    if (loaded == nullptr) {
        return;
    }
    // The loaded system is just a source: it is never added to a layer, and its settings and
    // texture serve every sparkle below.
    const engine::ParticleEmitterConfig twinkle = loaded->getConfig();
    engine::Texture2D* texture = loaded->getTexture();
    auto sparkle = [this, &twinkle, texture](const engine::Vec2& at, const engine::Vec2& variance) {
        // A copy for each sparkle, so that setting the variance leaves the shared settings
        // unchanged.
        engine::ParticleEmitterConfig config = twinkle;
        config.positionVariance = variance;
        engine::ParticleSystem* effect = engine::ParticleSystem::createWithConfig(config, texture);
        if (effect == nullptr) {
            return;
        }
        effect->setPosition(at);
        effect->setAutoRemoveOnFinish(true);
        bottomLayer->addChild(effect, kDecorationZOrder);
    };
    for (int x = 0; x < kBoardSize; ++x) {
        // Equal rows mark a column without an extent of its own, such as one where the map gave
        // neither end and both are 0.
        if (columnTopRow[x] == columnBottomRow[x]) {
            continue;
        }
        const float centre = (x + 0.5f) * kCellSize;
        // The row above the top one has its centre at top + 1.5 cells, and the one below the
        // bottom at bottom - 0.5; the inset moves both sparkles 10 units towards the column.
        sparkle(engine::Vec2(centre, (columnTopRow[x] + 1.5f) * kCellSize - kColumnEndInset),
                kColumnEndVariance);
        sparkle(engine::Vec2(centre, (columnBottomRow[x] - 0.5f) * kCellSize + kColumnEndInset),
                kColumnEndVariance);
    }
    for (int y = 0; y < kBoardSize; ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < kBoardSize; ++x) {
            // Only the outermost cells count, so gaps inside a row get no sparkle: with cells 2, 3
            // and 6 on, first is 2 and last is 6.
            if (board.isCellOn(x, y)) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        if (first < 0) {
            continue;
        }
        const float centre = (y + 0.5f) * kCellSize;
        sparkle(engine::Vec2((first + 0.5f) * kCellSize - kRowEndOutset, centre), kRowEndVariance);
        sparkle(engine::Vec2((last + 0.5f) * kCellSize + kRowEndOutset, centre), kRowEndVariance);
    }
}

void GameScene::onChangeToBonusModeEnd(engine::Node* banner) {
    if (banner != nullptr) {
        banner->removeFromParent();
    }
    bonusMode = true;
    awardTime();
}

// True means a step has been scheduled, not that it is over. popAllStarted lets the pop-all run
// once; power pieces that turn up later do not bring it back, and the next call goes on to the
// random awards.
bool GameScene::awardTime() {
    if (!bonusMode || movesLeft <= 0) {
        return false;
    }
    if (hasPowerCandy() && !popAllStarted) {
        popAllStarted = true;
        // The two waits add up to 0.8 s before the first power piece goes off.
        runAction(
            engine::Sequence::create(engine::DelayTime::create(kPopAllFirstWait),
                                     engine::DelayTime::create(kPopAllSecondWait),
                                     engine::CallFunc::create([this] { popAllPower(nullptr); })));
        return true;
    }
    popAwardHSCandy();
    return true;
}

bool GameScene::hasPowerCandy() const {
    for (int code = 0; code < kBoardCells; ++code) {
        // The code runs along the rows: on a board 9 wide, code 21 is x = 3, y = 2.
        if (isPowerPieceType(board.pieceAt(code % kBoardSize, code / kBoardSize).type)) {
            return true;
        }
    }
    return false;
}

// Goes up each column in turn and reads the type from the board at the moment of the visit, since
// every blast may change the cells still to come. The node argument is not used.
void GameScene::popAllPower(engine::Node*) {
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            // A piece an earlier blast of this scan took is no longer found here.
            switch (board.pieceAt(x, y).type) {
                case kColourPiece:
                    popCS(x, y);
                    break;
                case kBombPiece:
                    popBZ(x, y);
                    break;
                case kThunderPiece:
                    popS(x, y);
                    break;
                default:
                    break;
            }
        }
    }
    // Refilled even when nothing went off, so the bonus always reaches its next step.
    runAction(engine::Sequence::create(engine::DelayTime::create(kRefillWait),
                                       engine::CallFunc::create([this] { clearResult(1); })));
}

void GameScene::popAwardHSCandy() {
    // The pieces on the board, column by column.
    std::vector<Candy*> pieces;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (Candy* piece = candyAt(x, y)) {
                pieces.push_back(piece);
            }
        }
    }
    // One award for each move, but no more than there are pieces: 12 moves and 60 pieces give 12
    // awards. This also keeps the modulus below from reaching zero.
    const int count = std::min(static_cast<int>(pieces.size()), movesLeft);
    std::vector<Candy*> awards;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = engine::platform::strongRandom() % pieces.size();
        awards.push_back(pieces[at]);
        // A picked piece leaves the list, so no piece is awarded twice.
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // The last picked goes first.
    for (int j = 0; j < count; ++j) {
        Candy* piece = awards[static_cast<std::size_t>(count - 1 - j)];
        // A skipped piece keeps its place in the timing, so the others do not move up; its move is
        // left for removeAllStep.
        if (piece->isFalling()) {
            continue;
        }
        // Run on the piece itself: a piece an earlier award's blast takes away takes its
        // steps with it.
        piece->runAction(engine::Sequence::create(
            engine::DelayTime::create(j * kAwardSpacing + kAwardSpacing),
            engine::CallFunc::create([this, piece] { onAwardAddFastBall(piece); }),
            engine::DelayTime::create(kMarkerFlight),
            engine::CallFunc::create([this, piece] { onChangeType(piece); }),
            engine::DelayTime::create(kBombFuse),
            engine::CallFunc::create([this, piece] { onPowerPop(piece); })));
    }
    showStepHint();
    // Run on the scene, so it comes even when blasts have taken the awarded pieces. With 5 awards
    // the last bomb goes off at 2.3 s and this runs at 2.6 s, taking the moves of awards that
    // never fired before the refill begins.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(count * kAwardSpacing + kAwardSpacing +
                                                           kMarkerFlight + kBombFuse),
                                 engine::CallFunc::create([this] {
                                     removeAllStep();
                                     clearResult(1);
                                 })));
}

// Compares the node with the one in the grid, because after a blast the cell may be empty or hold
// another piece. A finished level stops the remaining award steps as well.
bool GameScene::isStillInItsCell(const Candy* piece) const {
    return !finished && board.isCellOn(piece->getX(), piece->getY()) &&
           candyAt(piece->getX(), piece->getY()) == piece;
}

void GameScene::onAwardAddFastBall(Candy* piece) {
    if (!isStillInItsCell(piece)) {
        return;
    }
    engine::Sprite* marker =
        engine::Sprite::createWithSpriteFrameName("passmode_images/jiaobiao.png");
    if (marker == nullptr) {
        return;
    }
    const engine::Size window = engine::Director::getInstance().getWinSize();
    // The start is a window point, 30 below the top edge: in a window 960 high it is (40, 930),
    // converted because the marker lives in the effect layer.
    marker->setPosition(effectLayer->convertToNodeSpace(
        engine::Vec2(kMarkerStart.x, window.height + kMarkerStart.y)));
    effectLayer->addChild(marker);
    // The flight lasts as long as the award's wait before onChangeType, so the marker lands as the
    // piece turns into a bomb. The goal is read once, at the start.
    marker->runAction(engine::Sequence::create(
        engine::MoveTo::create(kMarkerFlight, piece->getPosition()),
        engine::CallFunc::create([this, marker] { onAwardFastBallMoved(marker); })));
}

void GameScene::onAwardFastBallMoved(engine::Node* marker) {
    marker->removeFromParent();
}

void GameScene::onChangeType(Candy* piece) {
    if (!isStillInItsCell(piece) || piece->getType() >= kMarkerTypes) {
        return;
    }
    GameSound::playEffect("sounds/drop.wav");
    // Only a plain candy is changed; other pieces keep their type and still go on to onPowerPop.
    if (piece->isNormalType()) {
        // The board and the node must get the same type, as the rules read one and the player sees
        // the other. The hints follow, because the candy has left its group.
        board.setPieceType(piece->getX(), piece->getY(), kBombPiece, kStatePlain);
        piece->setType(kBombPiece, kStatePlain);
        updatePowerHint();
    }
}

void GameScene::onPowerPop(Candy* piece) {
    if (!isStillInItsCell(piece)) {
        return;
    }
    // The move is spent whatever popBZ returns. A piece that has already gone spends none here.
    popBZ(piece->getX(), piece->getY());
    removeStep();
}

}  // namespace passmode
