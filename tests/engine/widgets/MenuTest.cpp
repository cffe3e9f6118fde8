/*
 * Drives a one-item menu with simulated touches and checks who receives them. The fixture puts the
 * menu in a running scene above a catch-all listener, then counts both sides: fired rises when the
 * item's callback runs, touchesBelow when a touch gets past the menu. Tests press, move and
 * release through the driver, and read the two counters, the selected state or the rendered
 * pixels. The counters accumulate within a test, so later expectations build on earlier taps.
 */
#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "engine/director/Director.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"

namespace engine {
namespace {

constexpr Vec2 kItemCentre{160, 240};  // an item at the menu's origin: the window's centre
constexpr Vec2 kOutside{200, 300};

class MenuTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        scene = driver.runScene();
        // What lies below the menu, like a board at fixed priority 1: counts what reaches it.
        auto* below = EventListenerTouchOneByOne::create();
        below->setSwallowTouches(true);
        // Returning true claims the touch, as a real board would. The count is taken at
        // touch-down, so moves and releases do not add to it.
        below->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBelow;
            return true;
        };
        Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(below, 1);

        item = MenuItemImage::create("item_normal.png", "item_selected.png", "item_disabled.png",
                                     [this](Ref* sender) {
                                         ++fired;
                                         lastSender = sender;
                                     });
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use item
        // without checking it.
        ASSERT_NE(item, nullptr);
        menu = Menu::createWithItems({item});
        scene->addChild(menu);
    }

    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;
    int fired = 0;
    Ref* lastSender = nullptr;
    int touchesBelow = 0;
};

TEST_F(MenuTest, SitsAtTheWindowCentreAndIgnoresItsAnchor) {
    EXPECT_EQ(menu->getPosition(), kItemCentre);
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(menu->getContentSize(), Size(320, 480));
    // The item (20 × 10 points) is centred on its position.
    EXPECT_EQ(item->getContentSize(), Size(20, 10));
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The lower left corner: half of 20 × 10 taken from (160, 240) gives (150, 235).
    EXPECT_EQ(item->convertToWorldSpace(Vec2()), Vec2(150, 235));
}

TEST_F(MenuTest, ReleaseInsideFiresAndSwallowsTheTouch) {
    driver.tap(kItemCentre);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(lastSender, item);
    EXPECT_EQ(touchesBelow, 0);
    // The item's edge still counts; a point just beyond it belongs to what is below.
    driver.tap(Vec2(169.5f, 244.5f));
    EXPECT_EQ(fired, 2);
    // The item spans x 150 to 170, so 171 misses it by one point.
    driver.tap(Vec2(171, 240));
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(touchesBelow, 1);
}

TEST_F(MenuTest, SlidingOffUnselectsWithoutFiringAndSlidingBackSelectsAgain) {
    driver.press(kItemCentre);
    EXPECT_TRUE(item->isSelected());
    driver.move(kOutside);
    EXPECT_FALSE(item->isSelected());
    // The menu claimed this touch at the press, so it keeps it to the end: releasing outside
    // neither fires nor hands it to the listener below.
    driver.release(kOutside);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(touchesBelow, 0);

    driver.press(kItemCentre);
    driver.move(kOutside);
    // Five points off centre is x 165, still inside the item. Coming back at another point shows
    // that the item's area counts, not the point first pressed.
    driver.move(kItemCentre + Vec2(5, 0));
    EXPECT_TRUE(item->isSelected());
    driver.release(kItemCentre + Vec2(5, 0));
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, TheSelectedPictureShowsWhilePressed) {
    render();
    EXPECT_EQ(pixelAt(160, 240), (Color4B{200, 0, 0, 255}));
    driver.press(kItemCentre);
    render();
    EXPECT_EQ(pixelAt(160, 240), (Color4B{0, 200, 0, 255}));
    // The normal picture is hidden while the selected one shows, not merely painted over.
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    driver.move(kOutside);
    render();
    EXPECT_EQ(pixelAt(160, 240), (Color4B{200, 0, 0, 255}));
    driver.release(kOutside);
}

TEST_F(MenuTest, DisabledOrHiddenItemsLetTheTouchThrough) {
    item->setEnabled(false);
    render();
    EXPECT_EQ(pixelAt(160, 240), (Color4B{90, 90, 90, 255}));
    driver.tap(kItemCentre);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(touchesBelow, 1);

    // Enabled again before it is hidden, so the next tap tests visibility alone.
    item->setEnabled(true);
    item->setVisible(false);
    driver.tap(kItemCentre);
    EXPECT_EQ(touchesBelow, 2);

    // A hidden ancestor hides the item as well.
    item->setVisible(true);
    Node* holder = Node::create();
    // The parent's reference may be the last one. This extra one keeps the menu alive between the
    // two parents, until holder has taken it.
    menu->retain();
    menu->removeFromParent();
    holder->addChild(menu);
    menu->release();
    scene->addChild(holder);
    holder->setVisible(false);
    driver.tap(kItemCentre);
    EXPECT_EQ(touchesBelow, 3);
    holder->setVisible(true);
    driver.tap(kItemCentre);
    EXPECT_EQ(fired, 1);

    // The item itself stays enabled and visible here. A count of 4 also shows that the tap before,
    // which fired, did not leak through.
    menu->setEnabled(false);
    driver.tap(kItemCentre);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(touchesBelow, 4);
}

TEST_F(MenuTest, TheTopmostItemTakesTheTouchAndACallbackMayRemoveTheMenu) {
    MenuItemImage* above = MenuItemImage::create("item_selected.png", "", [this](Ref*) {
        // Adds 10 where the fixture's item adds 1, so the total tells which callback ran: 11 would
        // mean both.
        fired += 10;
        menu->removeFromParent();
    });
    above->setPosition(5, 0);
    // Added after the fixture's item, so it lies on top where the two overlap.
    menu->addItem(above);
    driver.tap(kItemCentre);
    EXPECT_EQ(fired, 10);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The menu may be destroyed by now, so the test no longer touches it. The same tap now lands
    // on the listener below.
    driver.tap(kItemCentre);
    EXPECT_EQ(touchesBelow, 1);
}

TEST_F(MenuTest, ItemsWithoutANormalPictureAreRefused) {
    EXPECT_EQ(MenuItemImage::create("absent.png", "item_selected.png"), nullptr);
    EXPECT_EQ(MenuItemSprite::create(nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace engine
