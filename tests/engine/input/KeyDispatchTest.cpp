/*
 * Sends key events through the driver and checks which keyboard listeners hear them and in what
 * order. Listeners append to a shared log, so one comparison covers order, missing calls and extra
 * calls at once. The last test goes through a Layer's own keyboard switch instead of registering a
 * listener by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngineTest.h"

namespace {

using engine::EventKeyboard;
using engine::EventListenerKeyboard;

class KeyDispatchTest : public testsupport::HeadlessEngineTest {
protected:
    engine::EventDispatcher& dispatcher() {
        return engine::Director::getInstance().getEventDispatcher();
    }

    // The handlers capture `this` and write to `log`, so the fixture must outlive every key sent
    // to them. `stops` affects the release only; a press always travels on to the next listener.
    // The name is captured by value because the handlers run after this call has returned.
    EventListenerKeyboard* logging(const std::string& name, bool stops = false) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [this, name](EventKeyboard::KeyCode code, engine::Event*) {
            log.push_back(name + " pressed " + std::to_string(static_cast<int>(code)));
        };
        listener->onKeyReleased = [this, name, stops](EventKeyboard::KeyCode code,
                                                      engine::Event* event) {
            log.push_back(name + " released " + std::to_string(static_cast<int>(code)));
            if (stops) {
                event->stopPropagation();
            }
        };
        return listener;
    }

    std::vector<std::string> log;
};

// Scene graph listeners come before a positive fixed priority, and a node outside the running
// scene hears nothing. The press goes to all listeners before the release goes to any.
TEST_F(KeyDispatchTest, BackKeyReachesRunningListenersInDispatchOrder) {
    engine::Scene* scene = driver.runScene();
    engine::Node* offStage = engine::Node::create();
    dispatcher().addEventListenerWithSceneGraphPriority(logging("scene"), scene);
    dispatcher().addEventListenerWithSceneGraphPriority(logging("off stage"), offStage);
    dispatcher().addEventListenerWithFixedPriority(logging("fixed"), 1);

    driver.pressBack();
    // The back key is code 6.
    EXPECT_EQ(log, (std::vector<std::string>{"scene pressed 6", "fixed pressed 6",
                                             "scene released 6", "fixed released 6"}));
}

TEST_F(KeyDispatchTest, StoppingPropagationKeepsTheKeyFromLaterListeners) {
    engine::Scene* scene = driver.runScene();
    dispatcher().addEventListenerWithSceneGraphPriority(logging("dialog", true), scene);
    dispatcher().addEventListenerWithFixedPriority(logging("menu"), 1);
    // Passing false sends a release with no press before it, which is why no "pressed" line is
    // expected.
    driver.key(EventKeyboard::KeyCode::KEY_A, false);
    const int a = static_cast<int>(EventKeyboard::KeyCode::KEY_A);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog released " + std::to_string(a)}));
}

TEST_F(KeyDispatchTest, LayerWithTheKeyboardEnabledHearsKeysWhileOnScreen) {
    class Menu : public engine::Layer {
    public:
        static Menu* create() { return engine::createAutoreleased<Menu>(); }
        void onKeyReleased(EventKeyboard::KeyCode code, engine::Event*) override {
            released.push_back(code);
        }
        std::vector<EventKeyboard::KeyCode> released;
    };
    engine::Scene* scene = driver.runScene();
    Menu* menu = Menu::create();
    scene->addChild(menu);
    driver.pressBack();
    EXPECT_TRUE(menu->released.empty());

    // Of the four back presses only the second one counts: before it the keyboard is off, at the
    // third the layer is hidden, and at the fourth it is visible but switched off again. Only
    // releases are recorded, so that one press leaves one entry.
    menu->setKeyboardEnabled(true);
    driver.pressBack();
    menu->setVisible(false);
    driver.pressBack();
    menu->setVisible(true);
    menu->setKeyboardEnabled(false);
    driver.pressBack();
    EXPECT_EQ(menu->released,
              (std::vector<EventKeyboard::KeyCode>{EventKeyboard::KeyCode::KEY_BACK}));
}

}  // namespace
