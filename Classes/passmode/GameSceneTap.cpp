#include <cmath>

#include "GameSound.h"
#include "TextFormat.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/analytics/AnalyticsStubs.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "passmode/Candy.h"
#include "passmode/CandyTypes.h"
#include "passmode/GameScene.h"
#include "passmode/LevelItem.h"
#include "passmode/PassGameData.h"

namespace passmode {

namespace {

constexpr float kFlightSpeed = 300;  // points per second
constexpr float kFlightHop = 10;
constexpr float kFlightPause = 0.1f;

// The window point a target's slot shows at, its pieces flying there.
engine::Vec2 targetSlotPoint(int target) {
    const engine::Size window = engine::Director::getInstance().getWinSize();
    return engine::Vec2(100.0f + 60.0f * target, window.height - 30);
}

}  // namespace

bool GameScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A guided move is under way: the guide's next step says what the finger may do.
    if (isWaitingForGuide()) {
        return false;
    }
    const engine::Vec2 at = touch->getLocation();
    const float scale = bottomLayer->getScale();
    const engine::Vec2 position = bottomLayer->getPosition();
    const engine::Size size = bottomLayer->getContentSize();
    // Truncated towards zero, so a touch up to a cell left of or below the board still maps to
    // column or row 0, as players expect near the edge.
    const int column =
        static_cast<int>((at.x - (position.x - scale * size.width / 2)) / (scale * kCellSize));
    const int row =
        static_cast<int>((at.y - (position.y - scale * size.height / 2)) / (scale * kCellSize));
    touchedCandy = board.isInside(column, row) ? candyGrid[cellCode(column, row)] : nullptr;
    if (touchedCandy != nullptr && selectedPowerUp != 0) {
        applyPowerUp(column, row);
    }
    return true;
}

void GameScene::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::RefPtr<Candy> touched = touchedCandy;
    touchedCandy.reset();
    if (!inputEnabled || touched == nullptr || finished || bonusDecided || selectedPowerUp != 0 ||
        movesLeft < 1 || blastRefillPending) {
        return;
    }
    const int x = touched->getX();
    const int y = touched->getY();
    // The piece may have fallen on or left the board since the finger came down.
    if (candyGrid[cellCode(x, y)] != touched.get() || touched->isFalling() ||
        !touched->isNormalType()) {
        return;
    }
    const int type = touched->getType();
    LevelBoardBlaster blaster(board);
    TapOutcome outcome = board.tap(x, y, &blaster);
    if (!outcome.isMove()) {
        GameSound::playEffect("sounds/swap_error.wav");
        return;
    }
    qklHit = false;
    stopPrompt();
    for (const Removal& removal : outcome.removals) {
        playRemoval(removal);
    }
    showScore(x, y, type, outcome.groupScore);
    if (outcome.powerPiece != 0) {
        if (Candy* piece = addPiece(outcome.powerPiece, kStatePlain, x, static_cast<float>(y))) {
            piece->setCell(static_cast<float>(x), static_cast<float>(y));
            candyGrid[cellCode(x, y)] = piece;
        }
    }
    for (const Removal& hit : outcome.hits) {
        playRemoval(hit);
    }
    playBlasts(blaster.getOutcome());
    // The move counts at the tap, so the last move cannot be followed by a free one.
    removeStep();
    // The life goes before the refill: a move with nothing to refill ends the level at once.
    takeLifeOnFirstMove();
    GameSound::playEffect("sounds/syms.wav");
    if (outcome.blastsFired > 0) {
        // Taps wait with the refill, so the move ends once.
        blastRefillPending = true;
        runAction(engine::Sequence::create(engine::DelayTime::create(kBlastRefillDelay),
                                           engine::CallFunc::create([this] {
                                               blastRefillPending = false;
                                               clearResult(1);
                                           })));
    } else {
        clearResult(1);
    }
}

void GameScene::takeLifeOnFirstMove() {
    if (levelStarted) {
        return;
    }
    PassGameData* record = PassGameData::getInstance();
    if (levelItem->stageid == record->getMaxLevel()) {
        record->addLifeCount(-1);
    }
    levelStarted = true;
    engine::AnalyticsStubs::onMissionBegin(formatted("level%d", levelItem->stageid));
    engine::AnalyticsStubs::onMissionBegin(formatted("mission%d", levelItem->stageid));
}

void GameScene::playRemoval(const Removal& removal) {
    Candy* piece = board.isInside(removal.x, removal.y) ? candyAt(removal.x, removal.y) : nullptr;
    if (removal.outcome == Removal::Outcome::Skipped || piece == nullptr) {
        return;
    }
    qklHit = qklHit || removal.type == kQklBlocker;
    forgetPrompt(piece);
    if (removal.outcome == Removal::Outcome::Peeled) {
        // A block worn twice in one tap, by the group and by a blast, shows what is left of it;
        // one a later removal took away is that removal's to play.
        if (board.hasPiece(removal.x, removal.y)) {
            piece->setType(board.pieceAt(removal.x, removal.y).type, kStatePlain);
        }
        return;
    }
    playParticle("share/particle/bzbase.plist", piece->getPosition());
    if (removal.outcome == Removal::Outcome::Unlocked) {
        piece->setType(removal.type, kStatePlain);
        if (removal.targetIndex >= 0) {
            if (Candy* marker = Candy::create(kLockMarker, kStatePlain)) {
                marker->setPosition(piece->getPosition());
                flyToTarget(marker, removal.targetIndex);
            }
        }
    } else {
        candyGrid[cellCode(removal.x, removal.y)] = nullptr;
        if (removal.targetIndex >= 0) {
            if (Candy* flying = Candy::create(removal.type, removal.state)) {
                flying->setPosition(piece->getPosition());
                flyToTarget(flying, removal.targetIndex);
            }
            piece->removeFromParent();
        } else {
            piece->remove();
        }
    }
    updateTargetShow();
}

void GameScene::flyToTarget(Candy* piece, int target) {
    scoreLayer->addChild(piece);
    // The slot's window point in the board's own units, whatever the board's scale.
    const engine::Vec2 goal = scoreLayer->convertToNodeSpace(targetSlotPoint(target));
    const engine::Vec2 start = piece->getPosition();
    const float distance = std::hypot(goal.x - start.x, goal.y - start.y);
    piece->runAction(engine::Sequence::create(
        engine::MoveBy::create(kFlightPause, engine::Vec2(kFlightHop, kFlightHop)),
        engine::DelayTime::create(kFlightPause),
        engine::MoveTo::create(distance / kFlightSpeed, goal), engine::RemoveSelf::create()));
}

void GameScene::playParticle(const char* file, const engine::Vec2& at) {
    if (engine::ParticleSystem* effect = engine::ParticleSystem::create(file)) {
        effect->setPosition(at);
        effect->setAutoRemoveOnFinish(true);
        effectLayer->addChild(effect);
    }
}

}  // namespace passmode
