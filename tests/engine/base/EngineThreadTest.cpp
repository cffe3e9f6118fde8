#include <gtest/gtest.h>

#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineThread.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "support/HeadlessEngineTest.h"

namespace engine {
namespace {

class EngineThreadTest : public testsupport::HeadlessEngineTest {};

// A node touched from a thread that does not own the engine is a race on its plain count; a
// debug build stops at the first such call and names it.
TEST_F(EngineThreadTest, DebugBuildStopsAWrongThreadCallAndNamesIt) {
#ifdef NDEBUG
    GTEST_SKIP() << "the thread check is part of debug builds only";
#else
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    Node* node = Node::create();
    ASSERT_TRUE(isEngineThread());
    EXPECT_DEATH(std::thread([node] { node->retain(); }).join(),
                 "engine: Ref::retain called on a thread that is not the engine's");
    EXPECT_DEATH(std::thread([] { Director::getInstance().stepFrame(1.0 / 60); }).join(),
                 "engine: Director::stepFrame called on a thread that is not the engine's");
#endif
}

// The desktop start builds the game on a helper thread while the window opens: the helper takes
// the engine, and the main thread takes it back after the join.
TEST_F(EngineThreadTest, TheEngineMovesToAThreadThatTakesItAndBack) {
    bool helperOwned = false;
    bool mainOwnedMeanwhile = true;
    std::thread helper([&] {
        takeEngineThread();
        helperOwned = isEngineThread();
        Node* made = Node::create();
        made->retain();
        made->release();
    });
    helper.join();
    mainOwnedMeanwhile = isEngineThread();
    takeEngineThread();
    EXPECT_TRUE(helperOwned);
    EXPECT_FALSE(mainOwnedMeanwhile);
    EXPECT_TRUE(isEngineThread());
    // The helper's node is in the pool, which this thread drains again now.
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 1u);
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

}  // namespace
}  // namespace engine
