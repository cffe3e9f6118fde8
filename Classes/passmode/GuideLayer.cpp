/*
 * Drives the tutorial over the board, one table step at a time. next() fetches the step at
 * stepCounter and rebuilds hand, dimming, bubble and prompt from it; when no step is left,
 * endGuide switches the touch filter off but leaves the layer in place. Steps advance either from
 * a touch handled here or from the owner calling next(), and only endings by touch or back key are
 * reported through the callback. Two flags carry the state: active says whether the guide still
 * runs, shown whether a step should be on screen. Actual visibility is worked out again each
 * frame, since a dialog can open beside the guide at any time.
 */
#include "passmode/GuideLayer.h"

#include <algorithm>

#include "BaseLayer.h"
#include "LocalizedString.h"
#include "TextFormat.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/labels/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/DrawNode.h"
#include "engine/widgets/Scale9Sprite.h"

namespace passmode {

namespace {

constexpr float kBubbleWidth = 280;
constexpr float kBubbleMinHeight = 140;
// Top and bottom margin together, so text taller than 100 points makes the bubble grow beyond its
// minimum of 140.
constexpr float kBubblePadding = 40;
constexpr float kTextWidth = 240;
constexpr float kPictureGap = 10;
constexpr float kBubbleEdge = 20;
constexpr float kBubbleLift = 80;
constexpr float kBubbleDrop = 30;
constexpr float kPromptInset = 120;
constexpr float kTipFontSize = 14;
constexpr std::uint8_t kDimAlpha = 200;
// Before the scene graph, so the guide has ended when the back key's pause dialog opens.
constexpr int kBackKeyPriority = -1;
const engine::Rect kBubbleInsets(35, 38, 223, 75);

engine::Size windowSize() {
    return engine::Director::getInstance().getWinSize();
}

}  // namespace

GuideLayer* GuideLayer::create(int level, float scale, const engine::Vec2& origin, float cellSize) {
    return engine::createAutoreleased<GuideLayer>(level, scale, origin, cellSize);
}

bool GuideLayer::init(int level, float scale, const engine::Vec2& origin, float cell) {
    if (!engine::Layer::init()) {
        return false;
    }
    entryLevel = level;
    boardScale = scale;
    boardOrigin = origin;
    cellSize = cell;
    hand = engine::Sprite::create("share/hand.png");
    bubble = engine::Scale9Sprite::createWithSpriteFrameName("passmode_images/bg_guide.png",
                                                             kBubbleInsets);
    continuePrompt = engine::Sprite::create("transparent.png");
    if (hand == nullptr || bubble == nullptr || continuePrompt == nullptr) {
        engine::logError("passmode::GuideLayer: the hand, bubble or prompt picture is missing");
        return false;
    }
    // Anchored at its lower-right corner, which is the point showHand positions and the pivot the
    // picture turns about.
    hand->setAnchorPoint(engine::Vec2(1, 0));
    hand->setVisible(false);
    addChild(hand, kZOrder);

    bubble->setContentSize(engine::Size(kBubbleWidth, kBubbleMinHeight));
    tipLabel = engine::Label::createWithSystemFont("", "Arial", kTipFontSize, engine::Size(),
                                                   engine::TextHAlignment::Center,
                                                   engine::TextVAlignment::Center);
    tipLabel->setColor(engine::Color3B{0, 0, 0});
    bubble->addChild(tipLabel);
    addChild(bubble, kZOrder);

    const engine::Size window = windowSize();
    continuePrompt->setPosition(window.width / 2, kPromptInset);
    engine::Label* promptText = engine::Label::createWithSystemFont(
        LocalizedString("guide_continue", nullptr), "Arial", kTipFontSize);
    const engine::Size promptSize = continuePrompt->getContentSize();
    promptText->setPosition(promptSize.width / 2, promptSize.height / 2);
    continuePrompt->addChild(promptText);
    continuePrompt->setVisible(false);
    addChild(continuePrompt, kZOrder);

    touchListener = engine::EventListenerTouchOneByOne::create();
    // With swallowing on, returning true from onTouchBegan keeps the touch from whatever lies
    // below; returning false lets it through.
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        touchListener, this);
    // Comes last because it uses the nodes and the listener made above. For a level without steps
    // it ends the guide at once, and init still succeeds with an inactive, hidden layer.
    next();
    return true;
}

void GuideLayer::onEnter() {
    engine::Layer::onEnter();
    backKeyListener = engine::EventListenerKeyboard::create();
    backKeyListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        // Once the guide has ended, the key is ignored here. endGuide has to come first, because
        // tellIfEndedByPlayer reports only when active is false.
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK && active) {
            endGuide();
            tellIfEndedByPlayer();
        }
    };
    // This listener has a fixed priority and its callback captures this, so onExit must remove it
    // before the layer can go away.
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
        backKeyListener, kBackKeyPriority);
    scheduleUpdate();
    updateVisibility();
}

void GuideLayer::onExit() {
    if (backKeyListener != nullptr) {
        engine::Director::getInstance().getEventDispatcher().removeEventListener(backKeyListener);
        backKeyListener = nullptr;
    }
    unscheduleUpdate();
    engine::Layer::onExit();
}

void GuideLayer::update(float) {
    updateVisibility();
}

// The order below matters: the text is set before the bubble is measured around it, and the bubble
// gets its height before it is placed by that height. The counter moves on last, so it reads 1
// while step 0 is on screen.
void GuideLayer::next() {
    currentStep = guideStep(entryLevel, stepCounter);
    if (!currentStep) {
        endGuide();
        return;
    }
    shown = true;
    // Hand and prompt run endless actions, which would pile up from step to step if they were not
    // stopped.
    hand->stopAllActions();
    continuePrompt->stopAllActions();
    showHand(*currentStep);
    dimAllBut(litRectangle());
    tipLabel->setString(LocalizedString(formatted("guide_%d", currentStep->tip).c_str(), nullptr));
    layOutBubble(*currentStep);
    placeBubble(*currentStep);
    ++stepCounter;
    updateVisibility();
}

void GuideLayer::endGuide() {
    currentStep.reset();
    active = false;
    shown = false;
    touchListener->setEnabled(false);
    updateVisibility();
}

// Keeps the current step, the counter and active as they are, so a later next() carries on with
// the following step.
void GuideLayer::hide() {
    shown = false;
    updateVisibility();
}

void GuideLayer::showHand(const GuideStep& step) {
    if (step.handMode == GuideStep::kNoHand) {
        hand->setVisible(false);
        continuePrompt->setVisible(true);
        // Starting from transparent lets the first fade-in begin cleanly; one blink takes a
        // second.
        continuePrompt->setOpacity(0);
        continuePrompt->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f))));
        return;
    }
    // The finger tip is the picture's upper-left corner: at a cell's left edge, half way up.
    engine::Vec2 target(static_cast<float>(step.handX), static_cast<float>(step.handY));
    // In the other hand mode, handX and handY are already window points and are used unchanged.
    if (step.handMode == GuideStep::kHandOnCell) {
        target = xyToBoxPos(step.handX, step.handY) + engine::Vec2(0, cellSize * boardScale / 2);
    }
    const engine::Size size = hand->getContentSize();
    // The offset puts the lower-right anchor one picture width right of and one height below the
    // target, which brings the upper-left corner onto it.
    hand->setPosition(target + engine::Vec2(size.width, -size.height));
    // The previous step's action may have been stopped in mid-turn, so the tilt is cleared.
    hand->setRotation(0);
    hand->setVisible(true);
    continuePrompt->setVisible(false);
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::RotateTo::create(0.25f, 5),
        engine::DelayTime::create(0.25f), engine::RotateTo::create(0.25f, 0))));
}

engine::Rect GuideLayer::litRectangle() const {
    if (!currentStep || currentStep->holeMode == GuideStep::kNoHole) {
        return engine::Rect();
    }
    const GuideStep& step = *currentStep;
    if (step.holeMode == GuideStep::kHoleInPoints) {
        return engine::Rect(static_cast<float>(step.holeX), static_cast<float>(step.holeY),
                            static_cast<float>(step.holeWidth),
                            static_cast<float>(step.holeHeight));
    }
    // For a hole in cells, the far corner is the lower-left corner of the cell just past it. With
    // holeX 2 and holeWidth 3 the rectangle runs from the left edge of column 2 to that of column
    // 5, lighting columns 2 to 4.
    const engine::Vec2 lower = xyToBoxPos(step.holeX, step.holeY);
    const engine::Vec2 upper =
        xyToBoxPos(step.holeX + step.holeWidth, step.holeY + step.holeHeight);
    return engine::Rect(lower.x, lower.y, upper.x - lower.x, upper.y - lower.y);
}

// Builds a fresh dark sheet for each step, with the lit rectangle as its stencil. The rectangle is
// used unconverted, so this layer's coordinates must agree with window points.
void GuideLayer::dimAllBut(const engine::Rect& lit) {
    if (dimming != nullptr) {
        dimming->removeFromParent();
    }
    engine::DrawNode* stencil = engine::DrawNode::create();
    // An empty rectangle leaves the stencil blank, and the inverted clipping then darkens the
    // whole window.
    if (lit.size.width > 0 && lit.size.height > 0) {
        const engine::Vec2 corners[4] = {lit.origin, engine::Vec2(lit.getMaxX(), lit.getMinY()),
                                         engine::Vec2(lit.getMaxX(), lit.getMaxY()),
                                         engine::Vec2(lit.getMinX(), lit.getMaxY())};
        stencil->drawPolygon(corners, 4, engine::Color4F{1, 1, 1, 1}, 0, engine::Color4F{});
    }
    dimming = engine::ClippingNode::create(stencil);
    // Inverted, the sheet is drawn everywhere except where the stencil is.
    dimming->setInverted(true);
    dimming->addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, kDimAlpha}));
    addChild(dimming);
}

void GuideLayer::layOutBubble(const GuideStep& step) {
    if (tipPicture != nullptr) {
        tipPicture->removeFromParent();
        tipPicture = nullptr;
    }
    const std::string picture = formatted("share/yd1/%d.png", step.tip);
    if (engine::FileUtils::getInstance().isFileExist(picture)) {
        tipPicture = engine::Sprite::create(picture);
    }
    // Covers both a tip without a picture file and a picture that failed to load. A height of 0 in
    // the dimensions lets the label grow with its wrapped text, which is then measured: 130 points
    // of text give a bubble of 170, and 60 give the minimum of 140.
    if (tipPicture == nullptr) {
        tipLabel->setDimensions(engine::Size(kTextWidth, 0));
        const float height =
            std::max(tipLabel->getContentSize().height + kBubblePadding, kBubbleMinHeight);
        bubble->setContentSize(engine::Size(kBubbleWidth, height));
        tipLabel->setPosition(kBubbleWidth / 2, height / 2);
        return;
    }
    const engine::Size pictureSize = tipPicture->getContentSize();
    // The picture takes its width plus the gap from the text. A picture 60 wide leaves 170 for the
    // text, centred at 105 and so spanning 20 to 190, while the picture is centred at 225 and
    // spans 195 to 255.
    tipLabel->setDimensions(engine::Size(kTextWidth - (pictureSize.width + kPictureGap), 0));
    const float height =
        std::max(std::max(tipLabel->getContentSize().height, pictureSize.height) + kBubblePadding,
                 kBubbleMinHeight);
    bubble->setContentSize(engine::Size(kBubbleWidth, height));
    tipPicture->setPosition(kBubbleWidth - kBubbleEdge - (pictureSize.width / 2 + kPictureGap / 2),
                            height / 2);
    bubble->addChild(tipPicture);
    tipLabel->setPosition((kBubbleWidth - (pictureSize.width + kPictureGap)) / 2, height / 2);
}

// Bubble and prompt go to opposite ends of the window so that they stay apart. A bubble 140 high
// at the bottom is centred at 150, its lower edge 80 above the window's.
void GuideLayer::placeBubble(const GuideStep& step) {
    const engine::Size window = windowSize();
    const float height = bubble->getContentSize().height;
    if (step.bubblePlace == GuideStep::kBubbleBottom) {
        bubble->setPosition(window.width / 2, height / 2 + kBubbleLift);
        continuePrompt->setPosition(window.width / 2, window.height - kPromptInset);
    } else if (step.bubblePlace == GuideStep::kBubbleTop) {
        bubble->setPosition(window.width / 2, window.height - height / 2 - kBubbleDrop);
        continuePrompt->setPosition(window.width / 2, kPromptInset);
    }
    // Without a lit rectangle the bubble moves to the middle, overriding the place set above; the
    // prompt stays where it was put.
    if (step.holeMode == GuideStep::kNoHole) {
        bubble->setPosition(window.width / 2, window.height / 2);
    }
}

engine::Vec2 GuideLayer::xyToBoxPos(int x, int y) const {
    // Only the cell offset is scaled, as the origin is already in window points. With origin (100,
    // 50), cells of 40 and scale 0.5, cell (2, 3) starts at (140, 110).
    return boardOrigin + engine::Vec2(x * cellSize, y * cellSize) * boardScale;
}

bool GuideLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!currentStep) {
        return false;
    }
    if (currentStep->handMode == GuideStep::kNoHand) {
        next();
        tellIfEndedByPlayer();
        return true;
    }
    const engine::Rect lit = litRectangle();
    if (!lit.containsPoint(touch->getLocation())) {
        return true;
    }
    // The touch goes to the board and the step stays current until the owner calls next().
    if (!currentStep->advancesOnTouch()) {
        return false;
    }
    // Pressed while its step shows: the press is the step's.
    const bool pressed =
        currentStep->holeMode == GuideStep::kHoleInPoints && onPointHoleTouched != nullptr;
    if (pressed) {
        // Runs before next(), so the owner acts while this step is still the current one.
        onPointHoleTouched(lit);
    }
    next();
    tellIfEndedByPlayer();
    // By now currentStep may be the following step or empty, hence the saved flag. A press the
    // owner has handled is swallowed, so that the button below does not get it as well.
    return pressed;
}

void GuideLayer::tellIfEndedByPlayer() {
    // When a next() called by the owner ends the guide, nothing passes through here, so the
    // callback stays silent.
    if (!active && onEndedByPlayer) {
        onEndedByPlayer();
    }
}

void GuideLayer::updateVisibility() {
    // shown stays true under a dialog, so the step reappears once the dialog closes. The call made
    // during init comes before the layer has been added to a parent; onEnter repeats it.
    setVisible(shown && !BaseLayer::isOpenOn(getParent()));
}

}  // namespace passmode
