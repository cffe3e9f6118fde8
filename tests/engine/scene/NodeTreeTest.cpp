/*
 * Exercises the node tree: child order, lookup, ownership, entering and leaving the stage, and
 * what happens to actions and schedules on removal. Reference counts drive most of it: a new node
 * is held by the autorelease pool, a parent holds its children, and draining the pool or stepping
 * a frame leaves the parent as the holder. A probe node counts its own enter, exit and
 * destruction, so the tests can tell exactly when a node goes. Stepping the driver by whole frames
 * makes call counts and positions exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngineTest.h"

namespace {

using engine::Node;

// Counts its own enter, exit and destruction so tests see the lifecycle from outside.
class Probe : public Node {
public:
    static Probe* create() { return engine::createAutoreleased<Probe>(); }
    // Static because it has to be read after the probes it counts are gone.
    static int destroyed;
    ~Probe() override { ++destroyed; }
    void onEnter() override {
        Node::onEnter();
        ++entered;
    }
    void onExit() override {
        Node::onExit();
        ++exited;
    }
    int entered = 0;
    int exited = 0;
};
int Probe::destroyed = 0;

class NodeTreeTest : public testsupport::HeadlessEngineTest {
protected:
    // The destruction count is shared by the whole process, so it is cleared here lest an earlier
    // test's probes be counted.
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        Probe::destroyed = 0;
    }

    // A node on the scene, also held by the test, with a schedule counting its calls and a
    // move of one point a frame; one frame has run.
    engine::RefPtr<Node> startBusyNode(engine::Scene* scene, int& calls) {
        // This reference keeps the node alive once it is removed from the scene, so callers can
        // still inspect it.
        engine::RefPtr<Node> node = Node::create();
        scene->addChild(node.get());
        node->schedule([&calls](float) { ++calls; }, "tick");
        node->runAction(engine::MoveBy::create(1, engine::Vec2(60, 0)));
        // The move covers 60 points in one second, so one frame of a sixtieth leaves the node at x
        // = 1 with one call counted.
        driver.stepFrames(1);
        return node;
    }

    // Reads the children in their stored order. Tests give each child a distinct tag so the list
    // shows the sorting.
    static std::vector<int> tagsOf(const Node* parent) {
        std::vector<int> tags;
        for (const Node* child : parent->getChildren()) {
            tags.push_back(child->getTag());
        }
        return tags;
    }
};

TEST_F(NodeTreeTest, ChildrenAreOrderedByZOrderThenByArrival) {
    Node* parent = Node::create();
    const int zOrders[] = {0, -1, 0, 2, -1, 2, 0};
    for (int i = 0; i < 7; ++i) {
        parent->addChild(Node::create(), zOrders[i], i);
    }
    // Tags 1 and 4 have z-order -1, tags 0, 2 and 6 have 0, and tags 3 and 5 have 2. Within each
    // group the earlier arrival comes first.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 4, 0, 2, 6, 3, 5}));

    // Reordering to the same z-order counts as a new arrival: last among its equals.
    parent->reorderChild(parent->getChildByTag(0), 0);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 4, 2, 6, 0, 3, 5}));
    // Changing the z-order through the child must re-sort its parent's list as well.
    parent->getChildByTag(5)->setLocalZOrder(-2);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{5, 1, 4, 2, 6, 0, 3}));
}

TEST_F(NodeTreeTest, LookupByTagAndNameAndParentLinks) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 3, "piece");
    child->setTag(12);
    EXPECT_EQ(parent->getChildByName("piece"), child);
    EXPECT_EQ(parent->getChildByTag(12), child);
    EXPECT_EQ(parent->getChildByTag(13), nullptr);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(child->getLocalZOrder(), 3);
}

TEST_F(NodeTreeTest, AddingAChildThatHasAParentIsRefused) {
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    // A refused add leaves both sides as they were: the child keeps its first parent and the
    // second gains nothing. A node added to itself is refused in the same way.
    second->addChild(child);
    first->addChild(first);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_EQ(first->getChildrenCount(), 1u);
}

TEST_F(NodeTreeTest, ParentOwnsChildrenUntilTheyAreRemoved) {
    Node* parent = Node::create();
    // The parent is in the pool too, so without this extra reference the drain below would destroy
    // it along with its children.
    parent->retain();
    Probe* kept = Probe::create();
    Probe* removed = Probe::create();
    parent->addChild(kept);
    parent->addChild(removed);
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Probe::destroyed, 0);

    // After the drain the parent holds the only reference, so removal destroys the probe at once.
    removed->removeFromParent();
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_EQ(parent->getChildrenCount(), 1u);

    parent->release();
    EXPECT_EQ(Probe::destroyed, 2);
}

// A child added to a layer that is off stage enters later, together with the layer, while one
// added to a running layer enters immediately. No frame is stepped here, so the pool still holds
// the nodes when they are read after removal.
TEST_F(NodeTreeTest, EnterAndExitFollowTheRunningScene) {
    Probe* early = Probe::create();
    engine::Layer* layer = engine::Layer::create();
    layer->addChild(early);
    EXPECT_FALSE(early->isRunning());

    engine::Scene* scene = driver.runScene();
    scene->addChild(layer);
    EXPECT_TRUE(layer->isRunning());
    EXPECT_TRUE(early->isRunning());
    EXPECT_EQ(early->entered, 1);

    Probe* late = Probe::create();
    layer->addChild(late);
    EXPECT_TRUE(late->isRunning());

    layer->removeFromParentAndCleanup(false);
    EXPECT_FALSE(early->isRunning());
    EXPECT_FALSE(late->isRunning());
    EXPECT_EQ(early->exited, 1);
    EXPECT_EQ(late->exited, 1);
}

// Cleanup discards the action and the schedule for good. The node is put back and five frames run
// to show that neither resumes.
TEST_F(NodeTreeTest, RemovalWithCleanupStopsActionsAndSchedules) {
    engine::Scene* scene = driver.runScene();
    int calls = 0;
    engine::RefPtr<Node> node = startBusyNode(scene, calls);
    ASSERT_EQ(calls, 1);
    ASSERT_FLOAT_EQ(node->getPositionX(), 1);

    node->removeFromParentAndCleanup(true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    scene->addChild(node.get());
    driver.stepFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
}

TEST_F(NodeTreeTest, RemovalWithoutCleanupPausesAndReAddingResumes) {
    engine::Scene* scene = driver.runScene();
    int calls = 0;
    engine::RefPtr<Node> node = startBusyNode(scene, calls);

    node->removeFromParentAndCleanup(false);
    driver.stepFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);

    scene->addChild(node.get());
    // The five frames spent off stage do not count: one call before removal plus two now make
    // three, and the position follows at one point a frame.
    driver.stepFrames(2);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 3);
}

TEST_F(NodeTreeTest, NodeRemovingItselfInsideItsOwnCallbacksStaysAliveUntilTheyReturn) {
    engine::Scene* scene = driver.runScene();
    Probe* byAction = Probe::create();
    Probe* bySchedule = Probe::create();
    scene->addChild(byAction);
    scene->addChild(bySchedule);
    driver.stepFrames(1);  // the pool lets go: the scene holds the only reference

    bool stillUsable = false;
    // Removal drops the scene's reference, which is the last one, while the node's own callback is
    // still running. The engine has to hold the node until the callback returns.
    byAction->runAction(engine::CallFunc::create([byAction, &stillUsable] {
        byAction->removeFromParent();
        // Touching the node after its removal is what ASan would catch if it were gone.
        byAction->setPosition(5, 5);
        stillUsable = byAction->getParent() == nullptr && byAction->getPositionX() == 5;
    }));
    bySchedule->schedule(
        [bySchedule](float) {
            bySchedule->removeFromParent();
            bySchedule->unscheduleAllCallbacks();
            bySchedule->setVisible(false);
        },
        "leave");
    driver.stepFrames(1);
    // One frame runs both callbacks, and by its end both nodes must be destroyed, so the temporary
    // hold is given up too.
    EXPECT_TRUE(stillUsable);
    EXPECT_EQ(Probe::destroyed, 2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTreeTest, RemovingASiblingFromAnExitCallbackIsSafe) {
    // A node whose exit removes its sibling, the way a dialog closes its companion overlay.
    class Leaver : public Node {
    public:
        static Leaver* create() { return engine::createAutoreleased<Leaver>(); }
        Node* sibling = nullptr;
        void onExit() override {
            Node::onExit();
            if (sibling) {
                sibling->removeFromParent();
            }
        }
    };
    engine::Scene* scene = driver.runScene();
    Node* layer = Node::create();
    scene->addChild(layer);
    Leaver* leaver = Leaver::create();
    Probe* sibling = Probe::create();
    leaver->sibling = sibling;
    layer->addChild(leaver);
    layer->addChild(sibling);
    // Empties the pool, so the layer holds the only reference to the sibling during the removal.
    driver.stepFrames(1);

    // The first child's exit changes the list while it is being cleared. The sibling must still be
    // destroyed exactly once.
    layer->removeAllChildren();
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST_F(NodeTreeTest, UserObjectIsRetainedUntilReplacedOrTheNodeDies) {
    Node* node = Node::create();
    node->retain();
    node->setUserObject(Probe::create());
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Probe::destroyed, 0);
    node->setUserObject(Probe::create());
    EXPECT_EQ(Probe::destroyed, 1);
    // Takes away the pool's reference to the second object; otherwise it would outlive the node
    // and the last count would stay at 1.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Probe::destroyed, 1);
    node->release();
    EXPECT_EQ(Probe::destroyed, 2);
}

}  // namespace
