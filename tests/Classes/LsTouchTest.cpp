/*
 * Checks which registered sprite receives a touch when several overlap, are hidden or have left
 * the scene. Each square is added to a parent node and also registered with the owner, and the two
 * are separate: the node tree decides what is on top, the registration who is asked. hit() sends
 * one tap and returns the id that the owner heard.
 */
#include "LsTouch.h"

#include <gtest/gtest.h>

#include "LsTouchEvent.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "support/HeadlessEngineTest.h"

// Which of several touchable sprites a touch reaches: the owner hears the one drawn on top.
namespace {

class Owner : public engine::Node, public LsTouchEvent {
public:
    void touchEventAction(LsTouch* touch, int kind) override {
        // A tap that hits nothing still reaches the owner, with a null touch, and is recorded as
        // -1.
        heard.push_back({touch == nullptr ? -1 : touch->getEventId(), kind});
    }
    std::vector<std::pair<int, int>> heard;
};

class LsTouchTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        scene = driver.runScene();
        owner = new Owner();
        owner->init();
        owner->autorelease();
        scene->addChild(owner);
    }

    // A 40 × 40 touchable square centred on `at`, added to `parent` with that z-order.
    LsTouch* square(engine::Node* parent, engine::Vec2 at, int z, int id) {
        engine::Sprite* sprite = engine::Sprite::create();
        sprite->setContentSize(engine::Size(40, 40));
        LsTouch* touch = LsTouch::create();
        touch->setDisplay(sprite);
        touch->setPosition(at);
        parent->addChild(touch, z);
        owner->addLsTouch(touch, id);
        return touch;
    }

    int hit(engine::Vec2 point) {
        engine::RefPtr<engine::Touch> touch(new engine::Touch(0, point));
        // The RefPtr holds its own reference, so the one from new is given up here and the touch
        // is freed when hit() returns.
        touch->release();
        owner->heard.clear();
        owner->sendTouchMessage(touch.get(), LsTouchEvent::kTouchTapped);
        // -2 means the owner was not called at all, which differs from -1, a call that reports no
        // hit.
        return owner->heard.empty() ? -2 : owner->heard.front().first;
    }

    engine::Scene* scene = nullptr;
    Owner* owner = nullptr;
};

TEST_F(LsTouchTest, TheSpriteDrawnOnTopTakesTheTouch) {
    engine::Node* low = engine::Node::create();
    engine::Node* high = engine::Node::create();
    owner->addChild(low, 1);
    owner->addChild(high, 2);
    square(high, engine::Vec2(100, 100), 0, 1);
    square(low, engine::Vec2(100, 130), 5, 2);
    square(high, engine::Vec2(130, 100), 0, 3);
    // Each square reaches 20 units from its centre, so (100, 115) lies in squares 1 and 2. Square
    // 2 has the higher z-order of its own, 5 against 0, but its parent is drawn below the other,
    // and the branch decides.
    EXPECT_EQ(hit(engine::Vec2(100, 115)), 1) << "its branch has the higher z-order";
    EXPECT_EQ(hit(engine::Vec2(115, 100)), 3) << "same z: the later child";
    EXPECT_EQ(hit(engine::Vec2(100, 145)), 2) << "where only it lies";
    EXPECT_EQ(hit(engine::Vec2(200, 200)), -1) << "nothing hit";
}

TEST_F(LsTouchTest, HiddenRemovedAndOffStageSpritesTakeNothing) {
    engine::Node* page = engine::Node::create();
    owner->addChild(page);
    LsTouch* first = square(page, engine::Vec2(100, 100), 0, 1);
    // The z-order of -1 puts this square beneath the page, so it is reached only when the first
    // one cannot take the touch.
    LsTouch* second = square(owner, engine::Vec2(100, 100), -1, 2);
    EXPECT_EQ(hit(engine::Vec2(100, 100)), 1);
    page->setVisible(false);
    EXPECT_EQ(hit(engine::Vec2(100, 100)), 2) << "a hidden parent hides it";
    page->setVisible(true);
    owner->removeLsTouch(first);
    EXPECT_EQ(hit(engine::Vec2(100, 100)), 2);
    // The square is still registered with the owner here; leaving the node tree alone is enough to
    // stop it from taking touches.
    second->removeFromParent();
    EXPECT_EQ(hit(engine::Vec2(100, 100)), -1) << "off the stage";
}

}  // namespace
