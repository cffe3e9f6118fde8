#pragma once

#include <string>

#include "Classes/dialogs/DialogTest.h"
#include "LsTouch.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/widgets/ScrollView.h"
#include "passmode/LevelDetailLayer.h"
#include "passmode/LevelLayer.h"
#include "passmode/PassGameData.h"

// The level map as a player meets it, over the shipped level table and maps, with a wall
// clock the test sets. The level table is read afresh for every test.
class LevelMapTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        engine::platform::Hooks hooks;
        hooks.deviceLanguage = [] { return std::string("en"); };
        hooks.wallClock = [this] { return clock; };
        engine::platform::setHooks(hooks);
        record()->getLevelTable().clear();
    }

    void TearDown() override {
        record()->getLevelTable().clear();
        DialogTest::TearDown();
    }

    static passmode::PassGameData* record() { return passmode::PassGameData::getInstance(); }
    int now() const { return static_cast<int>(clock); }

    passmode::LevelLayer* openMap() {
        engine::Scene* scene = passmode::LevelLayer::scene();
        driver.runScene(scene);
        driver.stepFrames(1);
        return map();
    }

    static passmode::LevelLayer* map() { return passmode::g_pLevelLayer; }

    // The button of level `button` + 1.
    static LsTouch* button(int index) {
        return dynamic_cast<LsTouch*>(map()->getScrollView()->getContainer()->getChildByTag(index));
    }

    static bool shows(const engine::Sprite* sprite, const char* frame) {
        return sprite != nullptr &&
               sprite->isFrameDisplayed(
                   engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame));
    }

    static bool isOpen(int index) {
        return shows(button(index)->getDisplay(), "level/level_1.png");
    }

    // Whether the button carries the turning light of the highest opened level.
    static bool hasLight(int index) {
        for (engine::Node* child : button(index)->getDisplay()->getChildren()) {
            if (child->getLocalZOrder() == -1 && child->getNumberOfRunningActions() > 0) {
                return true;
            }
        }
        return false;
    }

    // Where a finger lands on a button of the page shown.
    static engine::Vec2 pointOf(int index) {
        return button(index)->getDisplay()->convertToWorldSpaceAR(engine::Vec2());
    }

    void tapButton(int index) {
        driver.tap(pointOf(index));
        driver.stepFrames(1);
    }

    // A drag across the page, `dx` points, ending where it goes; then the page settles.
    void swipe(float dx) {
        engine::Vec2 start(160, 240);
        driver.press(start);
        driver.stepFrames(1);
        driver.move(start + engine::Vec2(dx / 2, 0));
        driver.stepFrames(1);
        driver.move(start + engine::Vec2(dx, 0));
        driver.stepFrames(1);
        driver.release(start + engine::Vec2(dx, 0));
        driver.stepSeconds(0.3);
    }

    static float pageOffset() { return map()->getScrollView()->getContentOffset().x; }

    // The first dialog of that kind the map shows, or null.
    template <typename Dialog>
    static Dialog* dialogOnTheMap() {
        for (engine::Node* child : map()->getChildren()) {
            if (auto* dialog = dynamic_cast<Dialog*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }
    static passmode::LevelDetailLayer* detail() {
        return dialogOnTheMap<passmode::LevelDetailLayer>();
    }

    std::vector<std::string> toasts() { return toastsUnder(runningScene()); }

    double clock = 1700000000.0;
};
