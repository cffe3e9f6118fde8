// The classic brush: for one coin the player repaints one settled gem in a chosen colour.
#include <algorithm>
#include <cmath>
#include <vector>

#include "DialogButtons.h"
#include "GameData.h"
#include "GameScene.h"
#include "GameSound.h"
#include "LocalizedString.h"
#include "TextFormat.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/analytics/AnalyticsStubs.h"
#include "engine/scene/LayerColor.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/DrawNode.h"

namespace {

constexpr int kPropLayerZOrder = 100;
// The chooser layer holds one menu under this tag, and the menu's children are tagged with their
// colour numbers; propItem relies on both levels.
constexpr int kPropMenuTag = 0;
constexpr float kSlideSeconds = 0.4f;

const char* const kChosenRingName = "chosenRing";

// A ring around the chosen colour, so the choice shows through the blink's bright moments.
engine::Node* chosenRing(const engine::Node* item) {
    // The circle is approximated by 40 corners, 9 degrees apart.
    constexpr int kSegments = 40;
    constexpr float kGap = 3;
    const engine::Size size = item->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    // Measured from the longer side so the ring clears the item both ways: a 60 × 50 item gets a
    // radius of 30 + 3 = 33.
    const float radius = std::max(size.width, size.height) / 2 + kGap;
    std::vector<engine::Vec2> points;
    for (int i = 0; i < kSegments; ++i) {
        const float angle = 2 * 3.14159265f * static_cast<float>(i) / kSegments;
        points.push_back(centre + engine::Vec2(std::cos(angle), std::sin(angle)) * radius);
    }
    engine::DrawNode* ring = engine::DrawNode::create();
    // The fill has zero alpha, so only the outline is drawn and the item stays visible inside it.
    ring->drawPolygon(points, engine::Color4F{1, 1, 1, 0}, 2.5f,
                      engine::Color4F{0.98f, 0.55f, 0.1f, 1});
    ring->setName(kChosenRingName);
    return ring;
}

// One cycle lasts 0.25 + 0.3 + 0.25 = 0.8 seconds and repeats without end, so the item blinks
// until stopBlinking stops its actions.
engine::Action* blinkForever() {
    return engine::RepeatForever::create(engine::Sequence::create(engine::FadeIn::create(0.25f),
                                                                  engine::DelayTime::create(0.3f),
                                                                  engine::FadeOut::create(0.25f)));
}

}  // namespace

// Null when the chooser, its menu or an item with that colour's tag is missing; callers must
// check.
engine::Node* GameScene::propItem(int colour) const {
    if (!layerProp) {
        return nullptr;
    }
    engine::Node* menu = layerProp->getChildByTag(kPropMenuTag);
    return menu != nullptr ? menu->getChildByTag(colour) : nullptr;
}

void GameScene::stopBlinking(int colour) {
    if (engine::Node* item = propItem(colour)) {
        item->stopAllActions();
        // The blink may be cut off in mid-fade, which would leave the item half transparent.
        item->setOpacity(255);
        if (engine::Node* ring = item->getChildByName(kChosenRingName)) {
            ring->removeFromParent();
        }
    }
}

// Works as a toggle: a press in brush mode closes the chooser. Opening needs at least one coin,
// but none is taken until handleBrushTap repaints a gem, so backing out is free.
void GameScene::onPropClicked(engine::Ref*, engine::ControlEvent) {
    DialogButtons::playClickSound();
    if (isBrushMode) {
        closeBrush();
        if (grayMask) {
            grayMask->setVisible(false);
        }
        return;
    }
    if (GameData::getInstance()->getPropCount() < 1) {
        openNoCoinsDialog();
        return;
    }
    if (grayMask) {
        grayMask->setVisible(true);
    }
    if (layerProp) {
        layerProp->setLocalZOrder(kPropLayerZOrder);
        // Slides to fixed places, so a press during a slide cannot leave the chooser astray.
        layerProp->stopAllActions();
        // Open is one layer height below home: with home at y 900 and a height of 200, the chooser
        // slides to y 700.
        const engine::Vec2 open =
            propLayerHome - engine::Vec2(0, layerProp->getContentSize().height);
        layerProp->runAction(
            engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, open)));
    }
    isBrushMode = true;
}

void GameScene::onPropItemClicked(engine::Ref* sender) {
    DialogButtons::playClickSound();
    auto* item = dynamic_cast<engine::Node*>(sender);
    // closeBrush ends brush mode at once, so a press on an item while the chooser is still sliding
    // away is ignored.
    if (!isBrushMode || item == nullptr) {
        return;
    }
    // Also runs when the same colour is pressed again, which keeps the item from collecting a
    // second ring and a second blink.
    if (brushColor != -1) {
        stopBlinking(brushColor);
    }
    // The tag is later written into gBoard as the gem's colour, so item tags must match the
    // board's colour numbers.
    brushColor = item->getTag();
    item->addChild(chosenRing(item));
    item->runAction(blinkForever());
    if (grayMask) {
        grayMask->setVisible(false);
    }
}

void GameScene::onPropCancelClicked(engine::Ref*) {
    DialogButtons::playClickSound();
    if (isBrushMode) {
        closeBrush();
    }
    if (grayMask) {
        grayMask->setVisible(false);
    }
}

// Leaves grayMask alone: the two button handlers hide it themselves, and before a repaint it was
// already hidden when the colour was picked.
void GameScene::closeBrush() {
    if (layerProp) {
        layerProp->stopAllActions();
        layerProp->runAction(
            engine::EaseBackIn::create(engine::MoveTo::create(kSlideSeconds, propLayerHome)));
    }
    // Must come before the reset below, since brushColor tells which item is blinking.
    if (brushColor != -1) {
        stopBlinking(brushColor);
    }
    isBrushMode = false;
    brushColor = -1;
}

// Expects a valid board index; the range is not checked here. With no colour chosen or no gem in
// the cell, it shows the hint, spends nothing and leaves brush mode on.
void GameScene::handleBrushTap(int cell) {
    engine::Sprite* gem = gBoardSprites[cell].get();
    if (brushColor == -1 || gem == nullptr || gBoard[cell] < 0) {
        showToast(LocalizedString("game_prop_brush_hint", nullptr));
        return;
    }
    gem->stopAllActions();
    gem->setOpacity(255);
    gBoard[cell] = brushColor;
    // The groups have changed, so the move test must look again.
    gBoardChangedSinceEvaluation = true;
    gem->setSpriteFrame(formatted(gGemNameFormat, brushColor));
    // Comes after the board and sprite updates because it resets brushColor to -1, which both of
    // them read.
    closeBrush();

    GameData* record = GameData::getInstance();
    record->addPropCount(-1);
    updateCoins();
    engine::AnalyticsStubs::onItemPurchase("brush", 1, 1);
    engine::AnalyticsStubs::onItemUse("brush", 1);
    GameSound::playEffect("sounds/bubbleStick.wav");
}
