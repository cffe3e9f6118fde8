/*
 * Drives one button with simulated touches and checks what it reports, how it looks in each state,
 * and who else hears the touch. The fixture puts the button on a dialog layer that swallows
 * touches. The button's handler fills events while the dialog's listener counts dialogTouches, so
 * the tests read from these two which of them took a touch. A test that touches more than once
 * clears events where it wants to compare only the later touches.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WidgetTest.h"
#include "engine/director/Director.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/ControlButton.h"

namespace engine {
namespace {

// With the 80 × 30 size set below, the button covers x 120 … 200 and y 185 … 215.
constexpr Vec2 kButtonCentre{160, 200};

class ControlButtonTest : public widgettest::WidgetTest {
protected:
    // A failed ASSERT here leaves only SetUp, but googletest then skips the test body, so no test
    // runs with a null button.
    void SetUp() override {
        WidgetTest::SetUp();
        Scene* scene = driver.runScene();
        // A modal dialog: its swallowing listener takes every touch nothing above it takes.
        dialog = Layer::create();
        auto* modal = EventListenerTouchOneByOne::create();
        modal->setSwallowTouches(true);
        modal->onTouchBegan = [this](Touch*, Event*) {
            ++dialogTouches;
            return true;
        };
        // The order of listeners follows the scene graph, so the button, a child of the dialog, is
        // asked before the dialog.
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(modal,
                                                                                            dialog);
        scene->addChild(dialog);

        button =
            ControlButton::create("Play", "Helvetica", 14, Scale9Sprite::create("item_normal.png"));
        ASSERT_NE(button, nullptr);
        button->setBackgroundSpriteForState(Scale9Sprite::create("item_selected.png"),
                                            ControlState::Highlighted);
        button->setPreferredSize(Size(80, 30));
        button->setPosition(kButtonCentre);
        button->setTag(7);
        // The handler hears only the four events in this mask. Other events never enter the list,
        // and the expected sequences say nothing about them.
        button->addHandler(ControlEvent::TouchDown | ControlEvent::DragExit |
                               ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside,
                           [this](Ref* sender, ControlEvent event) {
                               events.push_back(event);
                               // The cast is unchecked and relies on the sender being the button,
                               // which is a Node.
                               senderTag = static_cast<Node*>(sender)->getTag();
                           });
        dialog->addChild(button);
    }

    Layer* dialog = nullptr;
    ControlButton* button = nullptr;
    int dialogTouches = 0;
    std::vector<ControlEvent> events;
    // −1 until the handler has run, so reading 7 proves that the button passed itself as the
    // sender.
    int senderTag = -1;
};

TEST_F(ControlButtonTest, TakesATapAboveASwallowingLayerThatThenHearsNothing) {
    driver.tap(kButtonCentre);
    EXPECT_EQ(events,
              (std::vector<ControlEvent>{ControlEvent::TouchDown, ControlEvent::TouchUpInside}));
    EXPECT_EQ(senderTag, 7);
    EXPECT_EQ(dialogTouches, 0);

    // Beside the button the dialog takes the touch and the button hears nothing.
    events.clear();
    // The button reaches 40 points to the right of its centre, so 45 is just outside.
    driver.tap(kButtonCentre + Vec2(45, 0));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(dialogTouches, 1);
}

TEST_F(ControlButtonTest, ReleasingAfterSlidingOffIsNotATap) {
    int taps = 0;
    // This handler works beside the one from SetUp: events still fills while taps counts.
    button->setTouchUpInsideHandler([&taps](Ref*, ControlEvent) { ++taps; });
    driver.press(kButtonCentre);
    EXPECT_TRUE(button->isHighlighted());
    // Leaving the button's area ends the highlight at once, before the finger lifts.
    driver.move(Vec2(300, 400));
    EXPECT_FALSE(button->isHighlighted());
    driver.release(Vec2(300, 400));
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(events, (std::vector<ControlEvent>{ControlEvent::TouchDown, ControlEvent::DragExit,
                                                 ControlEvent::TouchUpOutside}));
    // The finger was lifted over the dialog, yet the touch stays with the button that claimed it
    // at the press.
    EXPECT_EQ(dialogTouches, 0);
    driver.tap(kButtonCentre);
    EXPECT_EQ(taps, 1);
}

TEST_F(ControlButtonTest, ShowsTheTitleColourAndBackgroundOfItsState) {
    button->setTitleForState("Go!", ControlState::Highlighted);
    button->setTitleColorForState(Color3B::white(), ControlState::Normal);
    button->setTitleColorForState(Color3B{255, 0, 0}, ControlState::Highlighted);
    button->setTitleForState("Wait", ControlState::Disabled);
    // One label serves all three states, so this pointer stays good while its text and colour
    // change.
    Label* title = button->getTitleLabel();
    EXPECT_EQ(title->getString(), "Play");
    EXPECT_EQ(button->getBackgroundSprite(),
              button->getBackgroundSpriteForState(ControlState::Normal));

    const float scale = button->getScale();
    driver.press(kButtonCentre);
    EXPECT_EQ(title->getString(), "Go!");
    EXPECT_EQ(title->getColor(), (Color3B{255, 0, 0}));
    EXPECT_TRUE(button->getBackgroundSpriteForState(ControlState::Highlighted)->isVisible());
    EXPECT_FALSE(button->getBackgroundSpriteForState(ControlState::Normal)->isVisible());
    // A pressed button grows; the release below has to bring back the scale noted before the
    // press.
    EXPECT_GT(button->getScale(), scale);
    render();
    // 35 points left of the centre is inside the 40-point half width but clear of the short title,
    // so the pixel shows the background alone.
    EXPECT_EQ(pixelAt(kButtonCentre.x - 35, kButtonCentre.y), (Color4B{0, 200, 0, 255}));
    driver.release(kButtonCentre);
    EXPECT_EQ(title->getString(), "Play");
    EXPECT_EQ(title->getColor(), Color3B::white());
    EXPECT_FLOAT_EQ(button->getScale(), scale);
    render();
    EXPECT_EQ(pixelAt(kButtonCentre.x - 35, kButtonCentre.y), (Color4B{200, 0, 0, 255}));

    // Disabled: its own title, the normal background, and taps go to the dialog.
    events.clear();
    button->setEnabled(false);
    EXPECT_EQ(button->getState(), ControlState::Disabled);
    EXPECT_EQ(title->getString(), "Wait");
    // A state without a colour of its own takes the normal one.
    EXPECT_EQ(title->getColor(), Color3B::white());
    driver.tap(kButtonCentre);
    EXPECT_EQ(dialogTouches, 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlButtonTest, TitleBitmapFontPerState) {
    button->setTitleForState("AB", ControlState::Normal);
    button->setTitleBMFontForState("test.fnt", ControlState::Normal);
    Label* title = button->getTitleLabel();
    EXPECT_EQ(title->getKind(), Label::Kind::BitmapFont);
    EXPECT_FLOAT_EQ(title->getContentSize().width, 11.5f);
    // The highlighted state has no bitmap font of its own yet and reports the normal one.
    EXPECT_EQ(button->getTitleBMFontForState(ControlState::Highlighted), "test.fnt");

    // Back to a system font for the highlighted state only.
    button->setTitleBMFontForState("", ControlState::Highlighted);
    button->setTitleTTFForState("Arial", ControlState::Highlighted);
    driver.press(kButtonCentre);
    EXPECT_EQ(title->getKind(), Label::Kind::SystemFont);
    driver.release(kButtonCentre);
    EXPECT_EQ(title->getKind(), Label::Kind::BitmapFont);
}

TEST_F(ControlButtonTest, SizeIsThePreferredSizeOrTheTitleWithItsMargins) {
    EXPECT_EQ(button->getContentSize(), Size(80, 30));
    EXPECT_EQ(button->getBackgroundSprite()->getContentSize(), Size(80, 30));
    ControlButton* plain = ControlButton::create("AB", "Helvetica", 14);
    plain->setTitleBMFontForState("test.fnt", ControlState::Normal);
    plain->setMargins(4, 3);
    // Margins count on both sides: 11.5 + 2 · 4 = 19.5 wide and 10 + 2 · 3 = 16 high. The title
    // sits in the middle, at (9.75, 8).
    EXPECT_EQ(plain->getContentSize(), Size(11.5f + 8, 10 + 6));
    EXPECT_EQ(plain->getTitleLabel()->getPosition(), Vec2((11.5f + 8) / 2, 8));
    EXPECT_EQ(ControlButton::create(nullptr), nullptr);
}

// The button leaves its parent while its own event is still being delivered, so the delivery must
// survive that. Afterwards the test no longer touches the button pointer, as nothing here retains
// it; the second tap goes to the dialog instead.
TEST_F(ControlButtonTest, AHandlerMayRemoveTheButton) {
    button->setTouchUpInsideHandler(
        [](Ref* sender, ControlEvent) { static_cast<Node*>(sender)->removeFromParent(); });
    driver.tap(kButtonCentre);
    EXPECT_EQ(dialog->getChildrenCount(), 0u);
    driver.tap(kButtonCentre);
    EXPECT_EQ(dialogTouches, 1);
}

}  // namespace
}  // namespace engine
