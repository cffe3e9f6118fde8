/*
 * Finds a possible move, makes its group blink as a hint, and reshuffles the board when there is
 * none. findSolutionRetry leads the loop: a failed search shows the banner, the banner's end calls
 * shuffleCandys, and that searches again. `noMoveRetries` counts the failures in a row and so ends
 * the loop. `promptList` holds the blinking pieces until stopPrompt or forgetPrompt lets them go.
 */
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "passmode/Candy.h"
#include "passmode/CandyTypes.h"
#include "passmode/GameScene.h"

namespace passmode {

namespace {

// A hint cycle lasts 5 + 0.5 + 0.5 = 6 seconds, and the first fade comes after five seconds of
// rest.
constexpr float kHintStill = 5.0f;
constexpr float kHintFade = 0.5f;
constexpr float kBannerMove = 0.5f;
constexpr float kBannerHold = 1.0f;
// The search that loses the level: the fifth failure in a row.
constexpr int kReshufflesBeforeTheLoss = 4;

}  // namespace

void GameScene::findSolutionRetry() {
    stopPrompt();
    if (findSolution()) {
        noMoveRetries = 0;
        return;
    }
    // The value before the increment is tested: failures one to four give 0 to 3 and reshuffle,
    // the fifth gives 4 and ends the level.
    const int retries = noMoveRetries++;
    if (retries >= kReshufflesBeforeTheLoss) {
        // A level whose targets are all met has been won, moves or none.
        if (board.allTargetsMet()) {
            winLevel();
        } else {
            showFinishBar(false);
        }
        return;
    }
    showNoMatchBanner();
}

bool GameScene::findSolution() {
    const int cell = board.findSolution();
    if (cell < 0) {
        return false;
    }
    promptCandys(candyGrid[cell]);
    return true;
}

// The old hint stops before the checks, so it ends even when the new piece gets none.
void GameScene::promptCandys(Candy* piece) {
    stopPrompt();
    if (isGuideShown() || piece == nullptr || !board.isCellOn(piece->getX(), piece->getY()) ||
        !piece->isNormalType()) {
        return;
    }
    CellList group;
    board.findConnectedGems_(piece->getX(), piece->getY(), group, piece->getType());
    for (int member : group) {
        Candy* candy = candyGrid[member];
        if (candy == nullptr) {
            continue;
        }
        promptList.emplace_back(candy);
        // Each piece needs an action of its own, since a running action belongs to one node.
        engine::Action* blink = engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(kHintStill), engine::FadeOut::create(kHintFade),
            engine::FadeIn::create(kHintFade)));
        blink->setTag(kHintTag);
        candy->runAction(blink);
    }
}

void GameScene::stopPrompt() {
    for (const engine::RefPtr<Candy>& candy : promptList) {
        candy->stopActionByTag(kHintTag);
        candy->setVisible(true);
        // The blink may be cut off in mid-fade, which would leave the piece half transparent.
        candy->setOpacity(255);
    }
    promptList.clear();
}

// Takes one piece out of the hint while the others go on blinking. It returns right after the
// erase, which has made the iterator invalid.
void GameScene::forgetPrompt(Candy* piece) {
    for (auto it = promptList.begin(); it != promptList.end(); ++it) {
        if (it->get() == piece) {
            promptList.erase(it);
            return;
        }
    }
}

void GameScene::showNoMatchBanner() {
    engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("text/text_no_match.png");
    if (banner == nullptr) {
        // Without the picture the reshuffle still happens; the retry count keeps this direct path
        // from going round without end.
        shuffleCandys();
        return;
    }
    const engine::Size window = engine::Director::getInstance().getWinSize();
    const engine::Vec2 start(window.width / 2, window.height + banner->getContentSize().height);
    banner->setPosition(start);
    bannerLayer->addChild(banner);
    banner->runAction(engine::Sequence::create(
        engine::MoveTo::create(kBannerMove, engine::Vec2(window.width / 2, window.height / 2)),
        engine::DelayTime::create(kBannerHold), engine::MoveTo::create(kBannerMove, start),
        engine::CallFuncN::create([this](engine::Node* node) { onShowNoSwap(node); })));
}

void GameScene::onShowNoSwap(engine::Node* node) {
    node->removeFromParent();
    shuffleCandys();
}

void GameScene::shuffleCandys() {
    // A cell number is y × kBoardSize + x: on a board nine wide, cell 20 is x = 2, y = 2.
    for (int cell : board.shuffleCandys()) {
        if (Candy* candy = candyGrid[cell]) {
            // The nodes stay where they are and only take on the types the board has dealt anew.
            candy->setType(board.pieceAt(cell % kBoardSize, cell / kBoardSize).type, kStatePlain);
        }
    }
    // The new colours make new groups, and their power hints show at once.
    updatePowerHint();
    findSolutionRetry();
}

}  // namespace passmode
