/*
 * Keeps the level's display in line with the play: score bar, stars, score pop-ups, targets,
 * moves, coins and power-up stocks. The init methods and placeStarMarkers prepare the nodes, and
 * the show and update methods then write current values into them. Nodes are found by tag, and a
 * missing one is passed over so that the rest still works. showScore is more than display: it also
 * adds the points to `score`.
 */
#include <algorithm>

#include "TextFormat.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/labels/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/ProgressTimer.h"
#include "passmode/Candy.h"
#include "passmode/CandyTypes.h"
#include "passmode/GameScene.h"
#include "passmode/LevelItem.h"
#include "passmode/PassGameData.h"

namespace passmode {

namespace {

// Digits are cut from the score pictures in cells of this size, starting at '0'.
constexpr int kScoreGlyphWidth = 30;
constexpr int kScoreGlyphHeight = 40;
constexpr int kScorePictures = 6;
constexpr float kPopUpSeconds = 1.0f;
// The bar is full a fifth above the three-star score, so the third star lights before the end.
constexpr float kBarFullFactor = 1.2f;
constexpr int kStarMarkers = 3;
constexpr int kTargetSlots = 4;
constexpr int kSlotLabelTag = 0;
constexpr int kSlotPieceTag = 1;
constexpr int kStepHintTag = 1;

std::string scorePicture(int number) {
    return formatted("share/score%d.png", number);
}

}  // namespace

void GameScene::initProgressBar() {
    // Once the stub has been replaced it has no parent, so a second call changes nothing.
    engine::Node* parent = spriteProgressStub ? spriteProgressStub->getParent() : nullptr;
    if (parent == nullptr) {
        return;
    }
    engine::Sprite* stub = spriteProgressStub.get();
    progressBar = engine::ProgressTimer::create(stub);
    progressBar->setPosition(stub->getPosition());
    progressBar->setAnchorPoint(stub->getAnchorPoint());
    // The fixed point at the left edge and the change along x alone make the bar grow from left to
    // right at full height.
    progressBar->setMidpoint(engine::Vec2(0, 0.5f));
    progressBar->setBarChangeRate(engine::Vec2(1, 0));
    progressBar->setPercentage(0);
    // The bar takes the stub's place in the drawing order as well as its position.
    parent->addChild(progressBar, stub->getLocalZOrder());
    stub->removeFromParent();
}

void GameScene::placeStarMarkers() {
    if (layerStars == nullptr) {
        return;
    }
    const float width = layerStars->getContentSize().width;
    // The extra 20 points keep the last marker short of the right end. With a three-star score of
    // 980 and a width of 500, that marker stands at 500 × 980 / 1000 = 490, and one for 300 points
    // at 150.
    const float total = levelItem->threestar + 20.0f;
    const int thresholds[kStarMarkers] = {levelItem->onestar, levelItem->twostar,
                                          levelItem->threestar};
    for (int star = 0; star < kStarMarkers; ++star) {
        if (engine::Node* marker = layerStars->getChildByTag(star)) {
            marker->setPositionX(width * thresholds[star] / total);
        }
    }
}

void GameScene::initScoreLabels() {
    // Loaded ahead because showScore only looks the pictures up in the cache by name.
    for (int number = 1; number <= kScorePictures; ++number) {
        engine::TextureCache::getInstance().addImage(scorePicture(number));
    }
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (!board.isCellOn(x, y)) {
                continue;
            }
            engine::Label* label = engine::Label::createWithCharMap(
                "", scorePicture(1), kScoreGlyphWidth, kScoreGlyphHeight, '0');
            if (label == nullptr) {
                return;
            }
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            label->setPosition(xyToBoxPos(x, y));
            // x is the high part here, unlike the cell numbers of `candyGrid`; showScore must
            // build the tag the same way.
            label->setTag(x * kBoardSize + y);
            label->setVisible(false);
            scoreLayer->addChild(label);
        }
    }
}

void GameScene::initTargetShow() {
    if (layerTargetFruit == nullptr) {
        return;
    }
    const TargetList& targets = board.getTargets();
    for (int k = 0; k < kTargetSlots; ++k) {
        engine::Node* slot = layerTargetFruit->getChildByTag(k);
        if (slot == nullptr) {
            continue;
        }
        // A level with fewer targets than slots hides the slots left over.
        if (k >= static_cast<int>(targets.size())) {
            slot->setVisible(false);
            continue;
        }
        engine::Node* placeholder = slot->getChildByTag(kSlotPieceTag);
        Candy* piece = Candy::create(targets[k]->type, kStatePlain);
        if (placeholder == nullptr || piece == nullptr) {
            continue;
        }
        piece->setPosition(placeholder->getPosition());
        piece->setScale(placeholder->getScaleX(), placeholder->getScaleY());
        piece->setAnchorPoint(placeholder->getAnchorPoint());
        // The piece takes over the placeholder's tag, order and layout, so the slot keeps its
        // arrangement.
        slot->addChild(piece, placeholder->getLocalZOrder(), kSlotPieceTag);
        placeholder->removeFromParent();
    }
}

void GameScene::showScore(int x, int y, int type, int value) {
    if (auto* label = dynamic_cast<engine::Label*>(scoreLayer->getChildByTag(x * kBoardSize + y))) {
        // Types below 2 use picture 1 and types above 6 use picture 6: 0 gives 1, 4 gives 4 and 9
        // gives 6.
        const int picture = type < 2 ? 1 : std::min(type, kScorePictures);
        if (engine::Texture2D* digits =
                engine::TextureCache::getInstance().getTextureForKey(scorePicture(picture))) {
            // Without the texture the label keeps the digits it had, and the pop-up still runs.
            label->setCharMap(digits, kScoreGlyphWidth, kScoreGlyphHeight, '0');
        }
        label->setString(formatted("%d", value));
        // A pop-up at a cell that showed one before starts over, opaque.
        label->stopAllActions();
        label->setOpacity(255);
        // The pop-up grows from nothing to full size while it fades, then hides until the cell
        // scores again.
        label->setScale(0);
        label->setVisible(true);
        label->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeOut::create(kPopUpSeconds),
                                  engine::ScaleTo::create(kPopUpSeconds, 1.0f)),
            engine::Hide::create()));
    }
    // Outside the label check, so the points count even where the cell has no label.
    score += value;
    updateScore();
}

void GameScene::updateScore() {
    if (lbScore) {
        lbScore->setString(formatted("%d", score));
    }
    if (progressBar != nullptr) {
        // With a three-star score of 1000 the full bar stands for 1200: 600 points fill 50
        // percent, and 1000 fill about 83.
        progressBar->setPercentage(score * 100.0f / (levelItem->threestar * kBarFullFactor));
    }
    const int stars = levelItem->starsForScore(score);
    for (int star = 0; star < kStarMarkers && layerStars; ++star) {
        if (auto* marker = dynamic_cast<engine::Sprite*>(layerStars->getChildByTag(star))) {
            // Marker tags start at 0, so two stars light markers 0 and 1. Unlit markers are set
            // too, which keeps the row right whatever it showed before.
            marker->setSpriteFrame(star < stars ? "passmode_images/star02.png"
                                                : "passmode_images/star01.png");
        }
    }
}

void GameScene::updateTargetShow() {
    const TargetList& targets = board.getTargets();
    // Targets beyond the four slots have no place to be shown, and slots beyond the targets are
    // hidden already.
    const int shown = std::min(kTargetSlots, static_cast<int>(targets.size()));
    for (int k = 0; k < shown && layerTargetFruit; ++k) {
        engine::Node* slot = layerTargetFruit->getChildByTag(k);
        auto* label =
            slot ? dynamic_cast<engine::Label*>(slot->getChildByTag(kSlotLabelTag)) : nullptr;
        if (label != nullptr) {
            // Reads as collected over required, such as "3/10".
            label->setString(formatted("%d", targets[k]->collected) + "/" +
                             formatted("%d", targets[k]->required));
        }
    }
    // One call thus brings both targets and score up to date.
    updateScore();
}

void GameScene::showMoves() {
    if (lbLeftStep) {
        lbLeftStep->setString(formatted("%d", movesLeft));
    }
}

void GameScene::showStepHint() {
    // The tag on the glow marks that it is already there; without this check each of the last
    // moves would add another.
    if (lbLeftStep == nullptr || lbLeftStep->getChildByTag(kStepHintTag) != nullptr) {
        return;
    }
    if (engine::ParticleSystem* glow =
            engine::ParticleSystem::create("share/particle/shengyukuang.plist")) {
        const engine::Size size = lbLeftStep->getContentSize();
        // The glow is the label's child, so half the label's size is its middle.
        glow->setPosition(size.width / 2, size.height / 2);
        glow->setTag(kStepHintTag);
        lbLeftStep->addChild(glow);
    }
}

void GameScene::updateCoins() {
    if (lbCoins) {
        lbCoins->setString(formatted("%d", PassGameData::getInstance()->getCoinsCount()));
    }
    // Coins and stocks are refreshed together, so a caller that may have changed either needs only
    // this call.
    updatePowerupShow();
}

void GameScene::updatePowerupShow() {
    PassGameData* record = PassGameData::getInstance();
    for (int powerUp = 1; powerUp <= kPowerUpCount && layerBottom; ++powerUp) {
        // A button's tag is the power-up's number from 1 up, the same number the record counts its
        // stock by.
        engine::Node* button = layerBottom->getChildByTag(powerUp);
        auto* stock = button != nullptr
                          ? dynamic_cast<engine::Label*>(button->getChildByTag(kPowerUpStockTag))
                          : nullptr;
        if (stock != nullptr) {
            stock->setString(formatted("%d", record->getPowerUpCount(powerUp)));
        }
    }
}

}  // namespace passmode
