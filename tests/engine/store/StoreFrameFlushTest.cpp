#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "harness/SceneDriver.h"

namespace {

using StoreFrameFlushTest = StoreFixture;

// The director's frames drive the self-flush: a write reaches the disk about two seconds of
// engine time later without anyone calling flush().
TEST_F(StoreFrameFlushTest, EngineFramesFlushAWriteAfterTwoSeconds) {
    harness::SceneDriver driver;
    driver.runScene();
    driver.stepFrames(1);
    store().setIntegerForKey("life", 4);
    driver.stepSeconds(1.5);
    EXPECT_TRUE(store().hasUnflushedWrites());
    EXPECT_EQ(rowsOnDisk(storePath()).count("life"), 0u);

    driver.stepSeconds(0.6);
    EXPECT_FALSE(store().hasUnflushedWrites());
    EXPECT_EQ(rowsOnDisk(storePath())["life"], "int:4");
}

}  // namespace
