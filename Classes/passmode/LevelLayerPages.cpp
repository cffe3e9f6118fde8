// The level map's pages: the level buttons, the page dots, and the touches that turn pages and
// pick a level.
#include <cmath>

#include "LsTouch.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/labels/Label.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/ScrollView.h"
#include "passmode/LevelLayer.h"
#include "passmode/PassGameData.h"

namespace passmode {

namespace {

constexpr int kButtonColumns = 3;
constexpr float kButtonSpacingX = 90;
constexpr float kButtonSpacingY = 70;
constexpr float kFirstButtonX = 70;
// The glow from touchEventAction is placed at a button's own position, so the buttons need the
// higher order of the two; otherwise the glow would be drawn over the button it marks.
constexpr int kButtonZOrder = 2;
constexpr int kSelectionZOrder = 1;
constexpr float kSelectionScaleX = 2.5f;
constexpr float kSelectionScaleY = 4.0f;
constexpr float kDotSpacing = 15;
constexpr float kLightDegreesPerSecond = 18;
// The level number's digits: cells of 30 × 54 pixels, 15 × 27 points.
constexpr const char* kDigitMap = "share/text_guanka.png";
constexpr int kDigitWidth = 15;
constexpr int kDigitHeight = 27;

engine::Size windowSize() {
    return engine::Director::getInstance().getWinSize();
}

}  // namespace

// Button i goes to page i / 12 and, on that page, to row onPage / 3 counted from the top. The
// column can be taken from i itself because 12 is a multiple of 3; if either count changes so that
// this no longer holds, the columns shift from page to page. For i = 16 this gives page 1, column
// 1, row 1, so x is one window width plus 160. The last button, i = 200, lands on page 16, the
// last of the 17.
engine::Layer* LevelLayer::getContainLayer() {
    pageCount = kPageCount;
    engine::Size window = windowSize();
    engine::Layer* container = engine::Layer::create();
    container->setPosition(0, 0);
    // The first row sits the same distance under the middle of the screen on every height.
    float firstRowDrop = std::floor(window.height * 0.5f - 140 - 30) + 35;
    for (int i = 0; i < kLevelButtons; ++i) {
        LsTouch* button = getSpriteByLevel(i);
        int onPage = i % kButtonsPerPage;
        button->setPosition(
            window.width * static_cast<float>(i / kButtonsPerPage) +
                static_cast<float>(i % kButtonColumns) * kButtonSpacingX + kFirstButtonX,
            window.height -
                (static_cast<float>(onPage / kButtonColumns) * kButtonSpacingY + firstRowDrop));
        // The index is also the child tag, so tags 0 to 200 are taken in this container and
        // kSelectionTag has to stay outside that range.
        container->addChild(button, kButtonZOrder, i);
    }
    container->setContentSize(engine::Size(window.width * kPageCount, window.height));
    return container;
}

// `button` counts from 0 and levels count from 1: button 4 shows the number 5 and reads the table
// row and best score of level 5.
LsTouch* LevelLayer::getSpriteByLevel(int button) {
    PassGameData* record = PassGameData::getInstance();
    int open = openedLevelCount();
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(
        button < open ? "level/level_1.png" : "level/level_disable.png");
    // An empty sprite takes the place of a missing frame, so the code below always has a node to
    // hang children on and to hand to the touchable.
    if (background == nullptr) {
        background = engine::Sprite::create();
    }
    engine::Size size = background->getContentSize();
    if (button < open) {
        int level = button + 1;
        if (engine::Label* number = engine::Label::createWithCharMap(
                std::to_string(level), kDigitMap, kDigitWidth, kDigitHeight, '0')) {
            number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            number->setPosition(size.width / 2 - 2, size.height / 2 + 5);
            background->addChild(number);
        }
        if (engine::Sprite* slots =
                engine::Sprite::createWithSpriteFrameName("level/level_stars.png")) {
            slots->setPosition(size.width / 2 - 2, 10);
            background->addChild(slots);
        }
        const LevelItem* row = record->getLevelItem(level);
        // A level without a row in the table shows no stars, whatever score is saved for it.
        int stars = row == nullptr ? 0 : row->starsForScore(record->getLevelMaxScore(level));
        for (int k = 0; k < stars; ++k) {
            if (engine::Sprite* star =
                    engine::Sprite::createWithSpriteFrameName("level/icon_star.png")) {
                star->setPosition(13 + 18 * static_cast<float>(k), 10);
                background->addChild(star);
            }
        }
    }
    // Only the highest open level gets the turning light. With no level open the comparison is
    // with -1, which matches no button.
    if (button == open - 1) {
        if (engine::Sprite* light = engine::Sprite::create("level_current_light.png")) {
            light->setPosition(size.width / 2, size.height / 2);
            background->addChild(light, -1);
            // Each repetition turns by 18 degrees in one second, so a full turn takes 20 seconds.
            light->runAction(engine::RepeatForever::create(
                engine::RotateBy::create(1.0f, kLightDegreesPerSecond)));
        }
    }
    LsTouch* touchable = LsTouch::create();
    touchable->setDisplay(background);
    // The event id comes back through touchEventAction into tapLevel, so it has to stay the same
    // number from 0 that the rest of this method uses.
    addLsTouch(touchable, button);
    return touchable;
}

void LevelLayer::setCurPageBall() {
    if (!levels) {
        return;
    }
    // The dots are built on the first call and found by their tag afterwards, so later calls only
    // swap frames. A dot whose frame failed to load is simply absent, and the cast in the last
    // loop skips it.
    engine::Node* dots = levels->getChildByTag(kPageDotsTag);
    if (dots == nullptr) {
        dots = engine::Layer::create();
        for (int i = 0; i < pageCount; ++i) {
            if (engine::Sprite* dot =
                    engine::Sprite::createWithSpriteFrameName("level/ball_unsel.png")) {
                dot->setPosition(static_cast<float>(i) * kDotSpacing + 7, 7);
                dots->addChild(dot, 0, i);
            }
        }
        engine::Size visible = engine::Director::getInstance().getVisibleSize();
        // 17 dots at 15 points make 255, so the row starts 127 points left of the middle.
        dots->setPosition(
            visible.width * 0.5f - std::floor(static_cast<float>(pageCount) * kDotSpacing / 2),
            std::floor(visible.height * 0.5f - 140 + 10));
        levels->addChild(dots, 0, kPageDotsTag);
    }
    for (int i = 0; i < pageCount; ++i) {
        if (auto* dot = dynamic_cast<engine::Sprite*>(dots->getChildByTag(i))) {
            dot->setSpriteFrame(i == curPage ? "level/ball_sel.png" : "level/ball_unsel.png");
        }
    }
}

// Only the sign of dx counts, so a long swipe still turns one page. curPage may briefly become -1
// or pageCount here; showPage brings it back into range. A dx of 0 shows the current page again.
void LevelLayer::adjustScrollView(float dx, bool animated) {
    if (dx < 0) {
        ++curPage;
    } else if (dx > 0) {
        --curPage;
    }
    showPage(animated);
}

void LevelLayer::showPage(bool animated) {
    // Clamped before the view is checked, so curPage is a valid page even while there is no scroll
    // view.
    curPage = std::clamp(curPage, 0, pageCount - 1);
    if (!scrollView) {
        return;
    }
    // The content moves left as pages go up: page 3 in a window 480 wide needs an x offset of
    // -1440.
    engine::Vec2 offset(-windowSize().width * static_cast<float>(curPage), 0);
    if (animated) {
        scrollView->setContentOffsetInDuration(offset, kPageSeconds);
    } else {
        scrollView->setContentOffset(offset, false);
    }
}

void LevelLayer::snapBack() {
    showPage(true);
}

// Records where the finger and the content were, which the later handlers measure from. Returning
// true claims the touch; without it the move and end events would not arrive.
bool LevelLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    touchStart = touch->getLocation();
    offsetAtTouchStart = scrollView ? scrollView->getContentOffset() : engine::Vec2();
    sendTouchMessage(touch, kTouchBegan);
    return true;
}

void LevelLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (scrollView) {
        // Worked out from the start of the touch rather than added up move by move, so no error
        // builds up. From offset -480, a finger going from x 300 to 260 gives -520. The y offset
        // is held at 0, so the pages never move vertically.
        scrollView->setContentOffset(
            engine::Vec2(offsetAtTouchStart.x + (touch->getLocation().x - touchStart.x), 0), false);
    }
}

// Sorts the drag by its total movement. With dx 5 and dy 4 it is a tap; with dx -60 the next page
// comes; with dx 30, or dx 5 and dy 40, the page slides back and nothing is opened.
void LevelLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    float dx = touch->getLocation().x - touchStart.x;
    float dy = touch->getLocation().y - touchStart.y;
    if (std::fabs(dx) < kTapDistance && std::fabs(dy) < kTapDistance) {
        // The page followed the finger a little; it goes back to its place under the tap.
        snapBack();
        sendTouchMessage(touch, kTouchTapped);
    } else if (std::fabs(dx) > kSwipeDistance) {
        adjustScrollView(dx, true);
        setCurPageBall();
    } else {
        snapBack();
    }
    sendTouchMessage(touch, kTouchEnded);
}

void LevelLayer::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    snapBack();
    // A cancelled touch takes its selection glow with it, as an ended one does.
    sendTouchMessage(touch, kTouchEnded);
}

void LevelLayer::touchEventAction(LsTouch* touch, int kind) {
    engine::Node* container = scrollView ? scrollView->getContainer() : nullptr;
    if (container == nullptr) {
        return;
    }
    // Done before the null check and for every kind, so there is at most one glow and a message
    // without a button still clears the old one.
    container->removeChildByTag(kSelectionTag, true);
    if (touch == nullptr) {
        return;
    }
    if (kind == kTouchBegan) {
        if (engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName("level/sel.png")) {
            glow->setScale(kSelectionScaleX, kSelectionScaleY);
            glow->setPosition(touch->getPosition());
            container->addChild(glow, kSelectionZOrder, kSelectionTag);
        }
    } else if (kind == kTouchTapped) {
        tapLevel(touch->getEventId());
    }
}

}  // namespace passmode
