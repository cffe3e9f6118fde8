/*
 * Drives presses, moves, releases and cancels through the dispatcher and checks which one-by-one
 * touch listeners hear them. A listener claims a touch by returning true from onTouchBegan, and
 * from then on hears its later phases; a swallowing listener that claims it also hides it from
 * those after it. Listeners are asked by negative fixed priority, then from the front of the scene
 * to the back, then by positive fixed priority. Most tests read the outcome from a log that the
 * handlers share.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventTouch.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngineTest.h"

namespace {

using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Vec2;

class TouchDispatchTest : public testsupport::HeadlessEngineTest {
protected:
    // The driver belongs to the base fixture, so the base SetUp runs before a scene is started
    // through it.
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        scene = driver.runScene();
    }

    engine::EventDispatcher& dispatcher() {
        return engine::Director::getInstance().getEventDispatcher();
    }

    // A listener that writes "<name> <phase>" into the log and takes touches as told.
    EventListenerTouchOneByOne* logging(const std::string& name, bool takes, bool swallows) {
        // `takes` is what onTouchBegan answers, so it decides whether the other three handlers are
        // ever called for that touch. The handlers keep their own copy of the name but write to
        // the fixture's log, which has to outlive them.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, takes](engine::Touch*, engine::Event*) {
            log.push_back(name + " began");
            return takes;
        };
        listener->onTouchMoved = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + " moved");
        };
        listener->onTouchEnded = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + " ended");
        };
        listener->onTouchCancelled = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + " cancelled");
        };
        return listener;
    }

    engine::Scene* scene = nullptr;
    std::vector<std::string> log;
};

TEST_F(TouchDispatchTest, SwallowingDialogKeepsTapsFromTheBoardUntilItIsHidden) {
    // The board listens at fixed priority 1; a modal dialog above it takes every touch.
    dispatcher().addEventListenerWithFixedPriority(logging("board", true, false), 1);
    engine::Layer* dialog = engine::Layer::create();
    scene->addChild(dialog, 100);
    dispatcher().addEventListenerWithSceneGraphPriority(logging("dialog", true, true), dialog);

    // A tap is a press and a release with no move between them, so an owner logs just "began" and
    // "ended".
    driver.tap(Vec2(160, 240));
    EXPECT_EQ(log, (std::vector<std::string>{"dialog began", "dialog ended"}));

    log.clear();
    // Hiding the node is enough to let touches through to the board; the dialog's listener stays
    // registered.
    dialog->setVisible(false);
    driver.tap(Vec2(160, 240));
    EXPECT_EQ(log, (std::vector<std::string>{"board began", "board ended"}));
}

TEST_F(TouchDispatchTest, ListenersAreAskedInPriorityBandsAndDrawingOrder) {
    Node* bottom = Node::create();
    Node* top = Node::create();
    Node* behindTop = Node::create();
    scene->addChild(top, 5);
    scene->addChild(bottom, 1);
    top->addChild(behindTop, -1);  // drawn before its parent, so below it
    // Listeners are added in mixed order so that the order of registration cannot produce the
    // expected log by chance. All of them decline, since a claim that swallowed the touch would
    // cut the list short.
    dispatcher().addEventListenerWithFixedPriority(logging("fixed 2", false, false), 2);
    dispatcher().addEventListenerWithSceneGraphPriority(logging("bottom", false, false), bottom);
    dispatcher().addEventListenerWithFixedPriority(logging("fixed -1", false, false), -1);
    dispatcher().addEventListenerWithSceneGraphPriority(logging("behind top", false, false),
                                                        behindTop);
    dispatcher().addEventListenerWithSceneGraphPriority(logging("top", false, false), top);
    dispatcher().addEventListenerWithFixedPriority(logging("fixed 1", false, false), 1);
    dispatcher().addEventListenerWithFixedPriority(logging("fixed -5", false, false), -5);

    driver.press(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"fixed -5 began", "fixed -1 began", "top began",
                                             "behind top began", "bottom began", "fixed 1 began",
                                             "fixed 2 began"}));

    // Reordering the tree changes the drawing order and so the dispatch order.
    log.clear();
    // At 9, "bottom" is now drawn above "top" at 5. Index 2 is the first place after the two
    // negative fixed priorities, so it holds the frontmost node.
    scene->reorderChild(bottom, 9);
    driver.press(Vec2(1, 1));
    EXPECT_EQ(log.at(2), "bottom began");
}

// "takes" claims the touch without swallowing it, so the touch goes on to "swallows", which claims
// it as well and ends the search before "never asked". Both owners then hear each move and the
// release in the order in which they were asked.
TEST_F(TouchDispatchTest, OnlyListenersThatTookTheTouchHearTheRestOfIt) {
    dispatcher().addEventListenerWithFixedPriority(logging("declines", false, false), -2);
    dispatcher().addEventListenerWithFixedPriority(logging("takes", true, false), -1);
    dispatcher().addEventListenerWithFixedPriority(logging("swallows", true, true), 1);
    dispatcher().addEventListenerWithFixedPriority(logging("never asked", true, false), 2);

    driver.press(Vec2(10, 10));
    driver.move(Vec2(20, 15));
    driver.release(Vec2(30, 20));
    EXPECT_EQ(log, (std::vector<std::string>{"declines began", "takes began", "swallows began",
                                             "takes moved", "swallows moved", "takes ended",
                                             "swallows ended"}));
    // The release must drop the dispatcher's record of the touch, or the count would grow with
    // each tap.
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);

    log.clear();
    // A cancel ends the touch in place of a release and reaches the owners in the same order, so
    // the last line comes from the last owner.
    driver.press(Vec2(10, 10));
    driver.cancel(Vec2(10, 10));
    EXPECT_EQ(log.back(), "swallows cancelled");
}

TEST_F(TouchDispatchTest, AnOwnerThatStopsAPhaseKeepsOnlyThatPhaseFromTheOwnersAfterIt) {
    auto* first = logging("first", true, false);
    // Replaces the handler that logging() installed. Stopping the move hides it from "second", but
    // "second" still owns the touch and so hears the end of it.
    first->onTouchMoved = [this](engine::Touch*, engine::Event* event) {
        log.push_back("first moved");
        event->stopPropagation();
    };
    dispatcher().addEventListenerWithFixedPriority(first, -1);
    dispatcher().addEventListenerWithFixedPriority(logging("second", true, false), 1);

    driver.press(Vec2(10, 10));
    driver.move(Vec2(20, 20));
    driver.release(Vec2(20, 20));
    EXPECT_EQ(log, (std::vector<std::string>{"first began", "second began", "first moved",
                                             "first ended", "second ended"}));
}

TEST_F(TouchDispatchTest, HandlersAreToldThePhaseAndTheirNode) {
    Node* button = Node::create();
    scene->addChild(button);
    std::vector<std::pair<engine::EventTouch::EventCode, Node*>> seen;
    // The handlers copy `record`, but it refers to the local `seen`, so no event may be sent to
    // them once this test has returned.
    auto record = [&seen](engine::Event* event) {
        // A touch listener's handlers are given an EventTouch, which is what makes this
        // static_cast valid. The current target is the node that the listener was registered with.
        seen.emplace_back(static_cast<engine::EventTouch*>(event)->getEventCode(),
                          event->getCurrentTarget());
    };
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [record](engine::Touch*, engine::Event* event) {
        record(event);
        return true;
    };
    listener->onTouchMoved = [record](engine::Touch*, engine::Event* event) { record(event); };
    listener->onTouchEnded = [record](engine::Touch*, engine::Event* event) { record(event); };
    listener->onTouchCancelled = [record](engine::Touch*, engine::Event* event) { record(event); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, button);

    // A touch ends either by release or by cancel, so two touches are needed to see all four
    // phases.
    driver.press(Vec2(1, 1));
    driver.move(Vec2(2, 2));
    driver.release(Vec2(2, 2));
    driver.press(Vec2(1, 1));
    driver.cancel(Vec2(1, 1));
    using Code = engine::EventTouch::EventCode;
    EXPECT_EQ(seen, (std::vector<std::pair<Code, Node*>>{{Code::Began, button},
                                                         {Code::Moved, button},
                                                         {Code::Ended, button},
                                                         {Code::Began, button},
                                                         {Code::Cancelled, button}}));
}

TEST_F(TouchDispatchTest, TouchesCarryStartPreviousAndCurrentLocations) {
    std::vector<Vec2> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchMoved = [&seen](engine::Touch* touch, engine::Event*) {
        // Each move adds four entries, so two moves give eight, and entries 4 to 7 belong to the
        // second move.
        seen.push_back(touch->getStartLocation());
        seen.push_back(touch->getPreviousLocation());
        seen.push_back(touch->getLocation());
        seen.push_back(touch->getDelta());
    };
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
    driver.press(Vec2(10, 10));
    driver.move(Vec2(12, 15));
    driver.move(Vec2(20, 17));
    ASSERT_EQ(seen.size(), 8u);
    // The second move is checked because only there do start and previous differ: the start stays
    // (10, 10) while the previous point is (12, 15). The delta is measured from the previous
    // point: (20 - 12, 17 - 15) = (8, 2).
    EXPECT_EQ(seen[4], Vec2(10, 10));
    EXPECT_EQ(seen[5], Vec2(12, 15));
    EXPECT_EQ(seen[6], Vec2(20, 17));
    EXPECT_EQ(seen[7], Vec2(8, 2));
}

// Three listeners are silent for different reasons: one node is in no scene, one is visible itself
// but has a hidden parent, and one listener is disabled. Each would swallow the tap if it were
// asked.
TEST_F(TouchDispatchTest, NodesOffStageOrUnderAHiddenAncestorReceiveNothing) {
    Node* offStage = Node::create();
    Node* hiddenParent = Node::create();
    Node* child = Node::create();
    hiddenParent->addChild(child);
    scene->addChild(hiddenParent);
    hiddenParent->setVisible(false);
    dispatcher().addEventListenerWithSceneGraphPriority(logging("off stage", true, true), offStage);
    dispatcher().addEventListenerWithSceneGraphPriority(logging("hidden", true, true), child);
    auto* disabled = logging("disabled", true, true);
    disabled->setEnabled(false);
    dispatcher().addEventListenerWithFixedPriority(disabled, -1);

    driver.tap(Vec2(5, 5));
    EXPECT_TRUE(log.empty());

    // Both nodes can now be touched without registering their listeners again. "off stage" sits in
    // front and swallows the tap, so "hidden" is not asked. The disabled listener at -1 would have
    // come first and still says nothing.
    hiddenParent->setVisible(true);
    scene->addChild(offStage, 1);
    driver.tap(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"off stage began", "off stage ended"}));
}

TEST_F(TouchDispatchTest, ListenersMayBeRemovedDuringDispatch) {
    auto* later = logging("later", true, false);
    auto* self = EventListenerTouchOneByOne::create();
    // `later` is removed before its turn and must not be asked in the same pass. Returning true
    // after removing itself gives `self` no claim that lasts, so neither the release nor the
    // second tap reaches it.
    self->onTouchBegan = [this, self, later](engine::Touch*, engine::Event*) {
        log.push_back("self began");
        dispatcher().removeEventListener(later);
        dispatcher().removeEventListener(self);
        return true;
    };
    self->onTouchEnded = [this](engine::Touch*, engine::Event*) { log.push_back("self ended"); };
    dispatcher().addEventListenerWithFixedPriority(self, -1);
    dispatcher().addEventListenerWithFixedPriority(later, 1);

    driver.tap(Vec2(5, 5));
    driver.tap(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"self began"}));
}

TEST_F(TouchDispatchTest, ADialogClosingItselfOnTouchEndIsSafeAndTakesItsListenerAlong) {
    engine::Layer* dialog = engine::Layer::create();
    scene->addChild(dialog);
    // Held here only so the test can look at it after the dialog is gone.
    engine::RefPtr<EventListenerTouchOneByOne> listener(EventListenerTouchOneByOne::create());
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // Taking the dialog off its parent drops the last lasting reference while the dispatcher is
    // still calling this handler. The dispatcher has to keep the node and the listener alive until
    // the handler returns.
    listener->onTouchEnded = [dialog](engine::Touch*, engine::Event*) {
        dialog->removeFromParent();
        dialog->setPosition(1, 1);  // still alive until the handler returns
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener.get(), dialog);
    dispatcher().addEventListenerWithFixedPriority(logging("board", true, false), 1);
    // Without this frame the reference left over from create() would keep the dialog alive, and
    // the handler would not be tested against a node on its last reference.
    driver.stepFrames(1);  // only the scene holds the dialog now

    driver.tap(Vec2(5, 5));
    // The dialog swallowed the whole first tap, even though it went away during the release. The
    // second tap finds its listener gone and reaches the board.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(listener->isRegistered());
    driver.tap(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"board began", "board ended"}));
}

// Priority 0 is not accepted as a fixed priority, and the refusal leaves the listener free to be
// added at 3. Adding it again at 4 is ignored, as otherwise it would log each phase twice. A null
// node is refused too, so "no node" never appears.
TEST_F(TouchDispatchTest, RegistrationMistakesAreRefused) {
    auto* listener = logging("once", true, false);
    dispatcher().addEventListenerWithFixedPriority(listener, 0);
    EXPECT_FALSE(listener->isRegistered());
    dispatcher().addEventListenerWithFixedPriority(listener, 3);
    dispatcher().addEventListenerWithFixedPriority(listener, 4);
    dispatcher().addEventListenerWithSceneGraphPriority(logging("no node", true, false), nullptr);
    driver.tap(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"once began", "once ended"}));
}

TEST_F(TouchDispatchTest, ANewPressWithALiveIdCancelsTheLostTouchFirst) {
    dispatcher().addEventListenerWithFixedPriority(logging("board", true, false), 1);
    // Neither press is followed by a release and both use the same touch id. The owner of the
    // first touch must hear a cancel before the second begins, so that it is never left waiting
    // for an end, and only one touch stays active.
    driver.press(Vec2(5, 5));
    driver.press(Vec2(6, 6));
    EXPECT_EQ(log, (std::vector<std::string>{"board began", "board cancelled", "board began"}));
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 1u);
}

}  // namespace
