/*
 * Turns the blast of a power piece into what the player sees and hears. The four pop methods
 * differ just in the LevelBoardBlaster rule they hand to playBlast, which runs it on the board and
 * passes the outcome to playBlasts for the removals, strokes, particles, sounds and scores. The
 * refill is left to the caller. Separately, updatePowerHint carries the board's hints over to the
 * piece nodes.
 */
#include "GameSound.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/Animate.h"
#include "engine/widgets/AnimationCache.h"
#include "passmode/Candy.h"
#include "passmode/GameScene.h"

namespace passmode {

namespace {

// The middle of the board, where every stroke is centred along its line.
constexpr float kBoardMiddle = 4.5f * kCellSize;

}  // namespace

bool GameScene::popS(int x, int y) {
    return playBlast(x, y, &LevelBoardBlaster::popS);
}

bool GameScene::popHS(int x, int y) {
    return playBlast(x, y, &LevelBoardBlaster::popHS);
}

bool GameScene::popCS(int x, int y) {
    return playBlast(x, y, &LevelBoardBlaster::popCS);
}

bool GameScene::popBZ(int x, int y) {
    return playBlast(x, y, &LevelBoardBlaster::popBZ);
}

// The board changes inside the rule, before anything is shown; the outcome is then played whether
// or not the rule reports that it fired.
bool GameScene::playBlast(int x, int y, bool (LevelBoardBlaster::*pop)(int, int)) {
    LevelBoardBlaster blaster(board);
    const bool fired = (blaster.*pop)(x, y);
    playBlasts(blaster.getOutcome());
    return fired;
}

void GameScene::playBlasts(const BlastOutcome& outcome) {
    for (const Removal& removal : outcome.removals) {
        playRemoval(removal);
        showScore(removal.x, removal.y, removal.type, removal.value);
    }
    for (const Blast& blast : outcome.blasts) {
        // Column 2 puts an unturned stroke 2.5 cells across and 4.5 up; row 2 swaps the two and
        // turns it by 90 degrees.
        for (int column : blast.strokeColumns) {
            addThunderStroke(engine::Vec2((column + 0.5f) * kCellSize, kBoardMiddle), 0);
        }
        for (int row : blast.strokeRows) {
            addThunderStroke(engine::Vec2(kBoardMiddle, (row + 0.5f) * kCellSize), 90);
        }
        if (blast.burst) {
            playParticle("share/particle/baozhuangbaozha1.plist", xyToBoxPos(blast.x, blast.y));
        }
        GameSound::playEffect(blast.sound);
        showScore(blast.x, blast.y, blast.type, blast.value);
    }
}

void GameScene::addThunderStroke(const engine::Vec2& at, float rotation) {
    engine::Animation* thunder = engine::AnimationCache::getInstance().getAnimation("thunder");
    engine::Sprite* stroke = engine::Sprite::createWithSpriteFrameName("ani/thunder/thunder_1.png");
    engine::Animate* strike = thunder != nullptr ? engine::Animate::create(thunder) : nullptr;
    // With the animation or its frame missing, the stroke is left out and the blast's other
    // effects still play.
    if (stroke == nullptr || strike == nullptr) {
        return;
    }
    stroke->setPosition(at);
    stroke->setRotation(rotation);
    effectLayer->addChild(stroke);
    stroke->runAction(engine::Sequence::create(strike, engine::RemoveSelf::create()));
}

void GameScene::updatePowerHint() {
    const std::array<int, kBoardCells> hints = board.powerHints();
    for (int code = 0; code < kBoardCells; ++code) {
        // An empty cell has no node to mark, and kKeepHint leaves a piece's present hint as it is.
        if (candyGrid[code] != nullptr && hints[code] != LevelBoard::kKeepHint) {
            candyGrid[code]->setPowerHint(hints[code]);
        }
    }
}

}  // namespace passmode
