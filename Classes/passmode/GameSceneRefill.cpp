/*
 * Plays the board's refill on screen and closes the move when everything has come to rest. The
 * board decides where pieces go; clearResult turns its pass into motions, and each motion ends in
 * onClearEnd, which slides the piece on or lands it and asks for the next pass. When a pass starts
 * nothing and the board is still, onHintHide prepares the next move or has the level judged.
 * `candyGrid` must follow the board's moves cell by cell, because later moves look their pieces up
 * there.
 */
#include <cmath>

#include "GameSound.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseSineIn.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "passmode/Candy.h"
#include "passmode/CandyTypes.h"
#include "passmode/GameScene.h"

namespace passmode {

namespace {

// A fall of d points takes d / ((d / 35 × 0.1 + 1) × kFallSpeed) s: longer falls speed up.
constexpr float kFallSpeed = 700.0f / 3;
constexpr float kSlideSpeed = 980.0f / 3;

// With cells of 35 points, one cell takes 35 / (1.1 × 233.3), about 0.14 seconds, and ten take 350
// / (2 × 233.3) = 0.75.
float fallSeconds(float distance) {
    return std::fabs(distance) / ((distance / kCellSize * 0.1f + 1) * kFallSpeed);
}

// Gives new pieces the same pace for the same cells: 0.15 / 1.1, about 0.14 seconds for one, and
// 1.5 / 2 = 0.75 for ten.
float spawnFallSeconds(int cells) {
    return cells * 0.15f / (cells * 0.1f + 1);
}

}  // namespace

bool GameScene::clearResult(int combo) {
    RefillPass pass = board.refillPass();
    for (const Removal& fruit : pass.fruitsCollected) {
        playRemoval(fruit);
        GameSound::playEffect("sounds/xr_down.wav");
    }
    for (const PieceMove& move : pass.moves) {
        playMove(move, combo);
    }
    // True means that this pass had nothing to start, not that the board is at rest: other pieces
    // may still be moving.
    if (!pass.startedNothing()) {
        return false;
    }
    // Only a still board ends the move; otherwise a later landing calls clearResult again.
    if (board.isStill()) {
        onHintHide();
    }
    return true;
}

void GameScene::playMove(const PieceMove& move, int combo) {
    Candy* piece = nullptr;
    if (move.kind == PieceMove::Kind::Spawn) {
        piece = addPiece(move.type, move.state, move.toX, static_cast<float>(move.fromY));
        if (piece == nullptr) {
            // The piece has no node, so the board must give up the cell instead of counting a
            // piece nobody can see.
            board.emptyCell(move.toX, move.toY);
            return;
        }
    } else {
        piece = candyGrid[cellCode(move.fromX, move.fromY)];
        // A move into a cell must come after the move out of it in the pass; the other way round,
        // the leaving piece would be overwritten here and lost.
        candyGrid[cellCode(move.fromX, move.fromY)] = nullptr;
        if (move.wasSliding) {
            piece->stopActionByTag(kSlideTag);
            // A broken-off slide has left the piece between two columns, and the next motion must
            // start from its own cell.
            piece->setPosition(xyToBoxPos(move.fromX, move.fromY));
        }
        if (move.redirected) {
            // This also stops the callback at the end of the old fall, which would land the piece
            // before it arrives.
            piece->stopActionByTag(kFallTag);
        }
    }
    // The cell is set when the motion starts, so onClearEnd can read from the piece where it has
    // landed.
    piece->setCell(static_cast<float>(move.toX), static_cast<float>(move.toY));
    piece->setFalling(true);
    candyGrid[cellCode(move.toX, move.toY)] = piece;
    startFall(piece, move, combo);
}

void GameScene::startFall(Candy* piece, const PieceMove& move, int combo) {
    const engine::Vec2 goal = xyToBoxPos(move.toX, move.toY);
    engine::ActionInterval* motion = nullptr;
    int tag = kFallTag;
    switch (move.kind) {
        case PieceMove::Kind::Spawn:
            motion = engine::EaseSineIn::create(
                engine::MoveBy::create(spawnFallSeconds(move.cellsToFall),
                                       engine::Vec2(0, -kCellSize * move.cellsToFall)));
            break;
        case PieceMove::Kind::Fall: {
            // Measured from where the piece is now, so a redirected fall is timed for the way
            // still left.
            const float distance = piece->getPositionY() - goal.y;
            motion =
                engine::EaseSineIn::create(engine::MoveTo::create(fallSeconds(distance), goal));
            break;
        }
        case PieceMove::Kind::Slide:
            // Timed by the height alone and without easing, so a slide runs at an even speed.
            motion = engine::MoveTo::create(std::fabs(piece->getPositionY() - goal.y) / kSlideSpeed,
                                            goal);
            tag = kSlideTag;
            break;
    }
    engine::Action* action = engine::Sequence::create(
        motion, engine::CallFunc::create([this, piece, combo] { onClearEnd(piece, combo); }));
    // The tag sits on the whole sequence, so stopping it drops the motion and its callback
    // together.
    action->setTag(tag);
    piece->runAction(action);
}

void GameScene::onClearEnd(Candy* piece, int combo) {
    const int x = piece->getX();
    const int y = piece->getY();
    // Puts the piece exactly on its cell, whatever the motion has left over.
    piece->setPosition(xyToBoxPos(x, y));
    Landing landing = board.land(x, y);
    if (landing.slidesOn) {
        // A piece that slides on stays marked as falling and makes no landing sound, and no new
        // pass is asked for yet.
        candyGrid[cellCode(x, y)] = nullptr;
        candyGrid[cellCode(landing.slide.toX, landing.slide.toY)] = piece;
        piece->setCell(static_cast<float>(landing.slide.toX),
                       static_cast<float>(landing.slide.toY));
        startFall(piece, landing.slide, combo);
        return;
    }
    piece->setFalling(false);
    // One landing sound per move, however many pieces land in it.
    if (combo != lastLandingCombo) {
        GameSound::playEffect("sounds/tap-0.wav");
        // After the reset to 0, landings of combo 0 are silent; the first of combo 1 sounds and
        // the others of combo 1 do not.
        lastLandingCombo = combo;
    }
    if (removeXR(x, y)) {
        // The raised combo goes on to the pieces this refill starts, so their landing can sound
        // again.
        ++combo;
    }
    clearResult(combo);
}

bool GameScene::removeXR(int x, int y) {
    Removal fruit;
    if (!board.collectFruitAt(x, y, fruit)) {
        return false;
    }
    playRemoval(fruit);
    GameSound::playEffect("sounds/xr_down.wav");
    return true;
}

void GameScene::onHintHide(engine::Node* node) {
    if (node != nullptr) {
        node->removeFromParent();
    }
    touchedCandy.reset();
    lastLandingCombo = 0;
    ++movesEnded;
    // The power hints and the guide's next step come first: they follow every move.
    updatePowerHint();
    advanceGuide();
    if (finished) {
        return;
    }
    if (!qklHit) {
        addQKL();
    }
    // Targets met start the bonus once; its award step follows every move of it, before the
    // level is judged.
    if (!bonusDecided && board.allTargetsMet()) {
        changeToBonusMode();
    }
    awardTime();
    // With moves left the next one is searched for; a level just decided needs neither hint nor
    // reshuffle.
    if (!judgeFinish()) {
        findSolutionRetry();
    }
}

void GameScene::addQKL() {
    // The board changes first and names the cell, then the piece there is given the new look; a
    // negative cell means that nothing spread.
    const int cell = board.spreadQkl();
    if (cell < 0) {
        return;
    }
    if (Candy* piece = candyGrid[cell]) {
        piece->setType(kQklBlocker, kStatePlain);
    }
}

}  // namespace passmode
