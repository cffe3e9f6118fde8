/*
 * Drives one store from several threads and checks the outcome both through reads and in the rows
 * on disk. The threaded cases keep helper loops running on an atomic flag, clear the flag, join
 * the threads and only then flush once more and compare, so the last look at the file races with
 * nothing. The other cases run on one thread and settle what a partial flush writes and how much
 * of a key counts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "StoreFixture.h"

namespace {

using StoreThreadsTest = StoreFixture;

TEST_F(StoreThreadsTest, ReadModifyWritesFromManyThreadsLoseNothing) {
    constexpr int kThreads = 8;
    constexpr int kAddsEach = 2000;
    store().setIntegerForKey("prop", 10);
    std::atomic<bool> adding{true};
    // The value only ever grows, so a read lower than the one before it means that a reader was
    // given stale or half-written state.
    std::atomic<int> readsGoingBack{0};
    // Readers and flushes run beside the adders: neither may see or leave a torn state.
    std::thread reader([&] {
        int previous = 10;
        while (adding) {
            int now = store().getIntegerForKey("prop");
            readsGoingBack += now < previous ? 1 : 0;
            previous = now;
        }
    });
    std::thread flusher([&] {
        while (adding) {
            store().flush();
        }
    });
    std::vector<std::thread> adders;
    for (int t = 0; t < kThreads; ++t) {
        adders.emplace_back([] {
            for (int i = 0; i < kAddsEach; ++i) {
                // Read and write must be one step: if two adders both read 10, both would write 11
                // and one add would be lost. The store is called again from inside, so
                // atomically() has to let its own thread back in.
                store().atomically(
                    [] { store().setIntegerForKey("prop", store().getIntegerForKey("prop") + 1); });
            }
        });
    }
    for (std::thread& adder : adders) {
        adder.join();
    }
    // The flag falls only after the adders are done, so reads and flushes overlap the whole run,
    // and before the joins, which would otherwise wait forever.
    adding = false;
    reader.join();
    flusher.join();
    store().flush();

    EXPECT_EQ(store().getIntegerForKey("prop"), 10 + kThreads * kAddsEach);
    EXPECT_EQ(readsGoingBack, 0);
    EXPECT_EQ(rowsOnDisk(storePath())["prop"], "int:" + std::to_string(10 + kThreads * kAddsEach));
}

// A flush commits outside the lock; a write that lands meanwhile is newer than what it
// committed and must still reach the disk with the next flush.
TEST_F(StoreThreadsTest, AWriteDuringAFlushReachesTheDiskWithTheNextOne) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> writing{true};
        std::atomic<bool> inFlush{false};
        std::atomic<int> flushes{0};
        std::thread flusher([&] {
            while (writing) {
                inFlush = true;
                store().flush();
                inFlush = false;
                ++flushes;
            }
        });
        // Round 3 counts up from 3000000, which keeps a row left by an earlier round from looking
        // like this round's result.
        int last = round * 1000000;
        // Writes go on through a few flushes; the last one lands while a flush is committing.
        while (flushes < 3 || !inFlush) {
            store().setIntegerForKey("stage", ++last);
        }
        store().setIntegerForKey("stage", ++last);
        writing = false;
        flusher.join();
        store().flush();
        ASSERT_EQ(rowsOnDisk(storePath())["stage"], "int:" + std::to_string(last))
            << "round " << round;
        ASSERT_FALSE(store().hasUnflushedWrites());
    }
}

TEST_F(StoreThreadsTest, FlushingSomeKeysLeavesTheOthersUnflushed) {
    store().setIntegerForKey("prop", 14);
    store().setBoolForKey("apk_gift", true);
    store().setStringForKey("board", "half-written");
    // A key without an entry may stand in the list and must not keep the others from being
    // written.
    store().flushKeys({"prop", "apk_gift", "never-written"});

    std::map<std::string, std::string> onDisk = rowsOnDisk(storePath());
    EXPECT_EQ(onDisk["prop"], "int:14");
    EXPECT_EQ(onDisk["apk_gift"], "bool:1");
    EXPECT_EQ(onDisk.count("board"), 0u);
    EXPECT_TRUE(store().hasUnflushedWrites());
    store().flush();
    EXPECT_EQ(rowsOnDisk(storePath())["board"], "string:half-written");
}

TEST_F(StoreThreadsTest, KeysKeepEveryByteAfterAZero) {
    // The length is given because the constructor from a plain literal stops at the zero; both
    // keys would then be "gift" and share one entry.
    const std::string first("gift\0a", 6);
    const std::string second("gift\0b", 6);
    store().setBoolForKey(first, true);
    store().setIntegerForKey(second, 5);
    store().flush();
    restart();

    EXPECT_TRUE(store().getBoolForKey(first));
    EXPECT_EQ(store().getIntegerForKey(second), 5);
    EXPECT_FALSE(store().getBoolForKey("gift"));
    EXPECT_EQ(store().getIntegerForKey(std::string("gift\0", 5), -1), -1);
}

}  // namespace
