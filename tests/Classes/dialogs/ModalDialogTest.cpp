/*
 * Opens each of several dialogs over a screen that counts touches, and checks that the dialog lets
 * none through until it is closed. The fixture puts a menu item over the upper half and a touch
 * listener under the lower one. The same five taps are then sent before, during and after the
 * dialog, so the two counters show whether the screen reacted, was blocked, and reacts again.
 */
#include <functional>

#include "BaseLayer.h"
#include "DialogTest.h"
#include "GetJarsFreeLayer.h"
#include "NewGameConfirmLayer.h"
#include "NoCoinsLayout.h"
#include "PauseLayer.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemSprite.h"

namespace {

struct ModalCase {
    const char* name;
    // A callable rather than a node, because the parameters are built before a fixture has set up
    // its scene; the dialog is made only inside the test body.
    std::function<engine::Node*()> open;
    // The button that closes what is on screen, by its name in the scene file.
    const char* closeButton;
};

// googletest finds this by argument-dependent lookup and prints the name in its reports instead of
// the raw bytes of the struct.
void PrintTo(const ModalCase& c, std::ostream* out) {
    *out << c.name;
}

// A screen with what a dialog must keep from being touched: a menu item covering the upper half
// and, below it, a board listening at fixed priority 1 as the game boards do.
class ModalDialogTest : public DialogTest, public ::testing::WithParamInterface<ModalCase> {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        scene = runPlainScene();
        auto* board = engine::EventListenerTouchOneByOne::create();
        board->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++boardTouches;
            return true;
        };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
            board, 1);
        auto* cover = engine::MenuItemSprite::create(
            engine::LayerColor::create(engine::Color4B{40, 40, 40, 255}, 320, 240), nullptr,
            nullptr, [this](engine::Ref*) { ++menuPresses; });
        // With the menu at the origin these are screen points: 240 high and centred on 360, the
        // cover spans y 240 to 480.
        cover->setPosition(160, 360);
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(0, 0);
        menu->addItem(cover);
        scene->addChild(menu);
    }

    void tapEverywhereOutsideButtons() {
        // Two points lie in the lower half and three in the upper, so one round on an open screen
        // adds 2 to boardTouches and 3 to menuPresses.
        for (engine::Vec2 point : {engine::Vec2(4, 4), engine::Vec2(316, 4), engine::Vec2(4, 476),
                                   engine::Vec2(316, 476), engine::Vec2(160, 470)}) {
            driver.tap(point);
        }
    }

    engine::Scene* scene = nullptr;
    int boardTouches = 0;
    int menuPresses = 0;
};

TEST_P(ModalDialogTest, TakesEveryTapOutsideItsButtonsWhileItsOwnButtonsWork) {
    tapEverywhereOutsideButtons();
    ASSERT_EQ(boardTouches, 2) << "the screen must react before a dialog is open";
    ASSERT_EQ(menuPresses, 3);

    scene->addChild(GetParam().open(), 50);
    driver.stepFrames(1);
    // Searched from the scene, not from the node that open() returned, because the button may
    // belong to a dialog that took its place.
    engine::Node* button = findNamed(scene, GetParam().closeButton);
    ASSERT_NE(button, nullptr);
    tapEverywhereOutsideButtons();
    EXPECT_EQ(boardTouches, 2);
    EXPECT_EQ(menuPresses, 3);
    EXPECT_EQ(clicksHeard(), 0);

    tapOn(button);
    driver.stepFrames(1);
    EXPECT_EQ(clicksHeard(), 1);
    EXPECT_EQ(findNamed(scene, GetParam().closeButton), nullptr) << "the dialog closed";
    tapEverywhereOutsideButtons();
    EXPECT_EQ(boardTouches, 4);
    EXPECT_EQ(menuPresses, 6);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ModalDialogTest,
    ::testing::Values(
        ModalCase{"PauseLayer", [] { return PauseLayer::getLayer(); }, "resume"},
        ModalCase{"NewGameConfirmLayer", [] { return NewGameConfirmLayer::getLayer(); }, "cancel"},
        ModalCase{"GetJarsFreeLayer", [] { return GetJarsFreeLayer::getLayer(); }, "ok"},
        // It hands over to the free-coins dialog, which is as modal.
        ModalCase{"NoCoinsLayout", [] { return NoCoinsLayout::getLayer(); }, "ok"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
