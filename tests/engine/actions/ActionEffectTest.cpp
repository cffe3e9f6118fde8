/*
 * Checks what actions leave behind on a node: its opacity, scale, rotation, visibility and
 * position, and whether the node itself is still there. Time moves only through `driver`, at 60
 * frames a second, so a 0.5 s action is halfway after 15 steps and done after 30. The later tests
 * pin the rules for handling actions: finding and stopping them by tag, stopping them from inside
 * a callback, adding them during a frame, and getting null for bad arguments.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/NodeOnStageTest.h"

namespace {

using namespace engine;

using ActionEffectTest = testsupport::NodeOnStageTest;

TEST_F(ActionEffectTest, BlinkTogglesTheGivenNumberOfTimesAndRestoresVisibility) {
    // The round that starts hidden catches a blink that always ends by showing the node.
    for (bool startsVisible : {true, false}) {
        SCOPED_TRACE(startsVisible);
        node->setVisible(startsVisible);
        node->runAction(Blink::create(1, 3));
        int changes = 0;
        bool last = node->isVisible();
        for (int frame = 0; frame < 60; ++frame) {
            driver.stepFrames(1);
            // The comparison adds 1 for a frame that changed visibility and 0 for one that did
            // not.
            changes += node->isVisible() != last;
            last = node->isVisible();
        }
        // Three blinks: away and back three times, the last return on the final frame.
        EXPECT_EQ(changes, 6);
        EXPECT_EQ(node->isVisible(), startsVisible);
    }
}

TEST_F(ActionEffectTest, BlinkStoppedHalfwayRestoresVisibility) {
    node->runAction(Blink::create(1, 2))->setTag(101);
    driver.stepFrames(10);
    // Two blinks in 60 frames take 30 each, and frame 10 falls into a hidden stretch. Stopping
    // there must not leave the node hidden.
    ASSERT_FALSE(node->isVisible());
    node->stopActionByTag(101);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionEffectTest, FadesStartFromTheCurrentOpacity) {
    node->setOpacity(100);
    node->runAction(FadeIn::create(0.5f));
    driver.stepFrames(15);
    // Halfway from 100 to 255 is 177.5, and the tolerance leaves the rounding open. A fade that
    // started from 0 would stand near 128.
    EXPECT_NEAR(node->getOpacity(), 178, 1);
    driver.stepFrames(15);
    EXPECT_EQ(node->getOpacity(), 255);

    node->setOpacity(200);
    node->runAction(FadeOut::create(0.5f));
    driver.stepFrames(15);
    EXPECT_NEAR(node->getOpacity(), 100, 1);
    driver.stepFrames(15);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionEffectTest, ScalesAndRotationsLandOnTheirEndValues) {
    node->setScale(2, 4);
    node->setRotation(350);
    node->runAction(ScaleTo::create(0.5f, 0.5f, 3));
    node->runAction(RotateTo::create(0.5f, 10));
    driver.stepFrames(15);
    // The short way from 350° to 10° passes 360°, not 180°.
    EXPECT_NEAR(node->getRotation(), 360, 1e-3f);
    driver.stepFrames(15);
    EXPECT_EQ(node->getScaleX(), 0.5f);
    EXPECT_EQ(node->getScaleY(), 3);
    // Halfway the angle read 360, yet the end must be the 10 that was asked for and not the
    // equivalent 370.
    EXPECT_EQ(node->getRotation(), 10);

    node->runAction(ScaleBy::create(0.5f, 2));
    node->runAction(RotateBy::create(0.5f, -90));
    driver.stepFrames(30);
    // The By actions work from the current values: 0.5 × 2 = 1, 3 × 2 = 6 and 10 - 90 = -80, which
    // is not wrapped round to 280.
    EXPECT_EQ(node->getScaleX(), 1);
    EXPECT_EQ(node->getScaleY(), 6);
    EXPECT_EQ(node->getRotation(), -80);
}

TEST_F(ActionEffectTest, VisibilityAndCallActionsActOnTheNode) {
    Node* seen = nullptr;
    // Neither part takes time, so one frame runs both.
    node->runAction(
        Sequence::create(Hide::create(), CallFuncN::create([&](Node* n) { seen = n; })));
    driver.stepFrames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(seen, node);
    node->runAction(ToggleVisibility::create());
    driver.stepFrames(1);
    EXPECT_TRUE(node->isVisible());
    // Both run within the same frame and in order, so the later one decides.
    node->runAction(Sequence::create(Hide::create(), Show::create()));
    driver.stepFrames(1);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionEffectTest, RemoveSelfEndsASequenceAndFreesTheNode) {
    class Counted : public Node {
    public:
        // The count lives with the caller, because it is read after the node has been destroyed.
        static Counted* create(int* destroyed) {
            auto* node = createAutoreleased<Counted>();
            node->destroyed = destroyed;
            return node;
        }
        ~Counted() override { ++*destroyed; }
        int* destroyed = nullptr;
    };
    int destroyed = 0;
    bool ranAfter = false;
    Counted* piece = Counted::create(&destroyed);
    scene->addChild(piece);
    driver.stepFrames(1);
    piece->runAction(Sequence::create(Spawn::create(FadeIn::create(0.3f), ScaleTo::create(0.3f, 0)),
                                      RemoveSelf::create(),
                                      CallFunc::create([&ranAfter] { ranAfter = true; })));
    // 0.3 s is 18 frames. The node has to last through 17 of them and go on the 18th, as
    // RemoveSelf follows in the frame that ends the spawn.
    driver.stepFrames(17);
    EXPECT_EQ(destroyed, 0);
    driver.stepFrames(1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // The removal cleaned up the node, which stopped the rest of its sequence.
    EXPECT_FALSE(ranAfter);
}

TEST_F(ActionEffectTest, TagsFindAndStopActions) {
    node->runAction(MoveBy::create(1, Vec2(60, 0)))->setTag(7);
    Action* fade = node->runAction(FadeTo::create(1, 0));
    fade->setTag(8);
    node->runAction(RotateBy::create(1, 60))->setTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getActionByTag(8), fade);
    EXPECT_EQ(node->getActionByTag(9), nullptr);

    // The move and the rotation share tag 7, and the move was added first. One call stops only the
    // move, so x stays 0 while the rotation advances by 60° / 60 = 1° in the next frame.
    node->stopActionByTag(7);  // one at a time, the first first
    driver.stepFrames(1);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_NEAR(node->getRotation(), 1, 1e-4f);
    node->stopAction(fade);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    driver.stepFrames(1);
    EXPECT_NEAR(node->getRotation(), 1, 1e-4f);
}

TEST_F(ActionEffectTest, StoppingAllActionsFromInsideASequenceIsSafe) {
    int after = 0;
    // The callback stops the very sequence that is running it. The part behind it would be due in
    // the same frame, so `after` staying 0 shows that the sequence noticed.
    node->runAction(Sequence::create(CallFunc::create([this] { node->stopAllActions(); }),
                                     CallFunc::create([&after] { ++after; })));
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([this] { node->stopAllActions(); }),
        CallFunc::create([&after] { ++after; }))));
    driver.stepFrames(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionEffectTest, ActionsAddedDuringAFrameStartOnTheNextOne) {
    node->runAction(
        CallFunc::create([this] { node->runAction(MoveBy::create(1.0f / 60, Vec2(1, 0))); }));
    driver.stepFrames(1);
    // The move lasts a single frame, so had it been stepped in the frame that added it, x would
    // already be 1.
    EXPECT_EQ(node->getPositionX(), 0);
    driver.stepFrames(1);
    EXPECT_EQ(node->getPositionX(), 1);
}

TEST_F(ActionEffectTest, BadArgumentsGiveNullInsteadOfABrokenAction) {
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // One null part voids the whole sequence, even behind a valid one.
    EXPECT_EQ(Sequence::create(DelayTime::create(1), static_cast<FiniteTimeAction*>(nullptr)),
              nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    // An easing rate has to be above zero: both 0 and -2 are refused.
    EXPECT_EQ(EaseIn::create(DelayTime::create(1), 0), nullptr);
    EXPECT_EQ(EaseOut::create(DelayTime::create(1), -2), nullptr);
    EXPECT_EQ(Blink::create(1, 0), nullptr);
    // An action runs on one node at a time.
    Node* other = Node::create();
    scene->addChild(other);
    Action* move = node->runAction(MoveBy::create(1, Vec2(60, 0)));
    // Ignored, because `move` is still running on `node`: it is not counted on `other`, and its
    // target stays as it was.
    other->runAction(move);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(move->getTarget(), node);
}

}  // namespace
