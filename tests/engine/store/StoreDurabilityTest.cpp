#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "StoreFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// A padding string that changes with n, so every flush rewrites several pages and a kill has
// many moments inside a commit to land on.
std::string padding(int n) {
    return std::string(6000, static_cast<char>('a' + n % 26)) + std::to_string(n);
}

// The child: continue from the stored pair, write a, b and the padding as one flush, report
// each n whose flush returned, forever, until the parent kills it.
[[noreturn]] void writeForever(const std::string& path, int reportFd) {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    store.openFile(path);
    int n = store.getIntegerForKey("a", 0);
    for (;;) {
        ++n;
        store.setIntegerForKey("a", n);
        store.setStringForKey("pad", padding(n));
        store.setIntegerForKey("b", n);
        store.flush();
        if (store.hasUnflushedWrites() || write(reportFd, &n, sizeof n) != sizeof n) {
            _exit(1);
        }
    }
}

// Everything the child reported before it died; the last value is the newest durable flush.
int lastReported(int readFd, int previous) {
    int value = 0;
    int last = previous;
    while (read(readFd, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
        last = value;
    }
    return last;
}

using StoreDurabilityTest = StoreFixture;

TEST_F(StoreDurabilityTest, KilledWriterNeverLeavesATornOrLostFlush) {
    store().shutdown();  // no connection may cross the fork
    std::mt19937 random(20241223);
    std::uniform_int_distribution<int> delayMicros(0, 30000);

    // A wide deadline: on a loaded machine a kill and reopen take many times their usual 20 ms.
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    int kills = 0;
    int flushed = 0;  // the newest n a child saw its flush return for
    int seen = 0;     // the n read back after the previous kill
    while (kills < 120 && Clock::now() < deadline) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writeForever(storePath(), pipeFds[1]);
        }
        close(pipeFds[1]);
        // Most kills come while the child is busy flushing; some while it still opens the file.
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;
        ++kills;
        flushed = lastReported(pipeFds[0], flushed);
        close(pipeFds[0]);

        store().openFile(storePath());
        int a = store().getIntegerForKey("a", -1);
        int b = store().getIntegerForKey("b", -2);
        std::string pad = store().getStringForKey("pad", "");
        store().shutdown();

        SCOPED_TRACE("kill " + std::to_string(kills) + ", last flushed " + std::to_string(flushed));
        if (flushed == 0 && a == -1) {
            EXPECT_EQ(b, -2);
            EXPECT_EQ(pad, "");
            continue;  // nothing was ever flushed yet: empty is right
        }
        ASSERT_EQ(a, b) << "torn flush";
        ASSERT_EQ(pad, padding(a)) << "torn flush";
        // A flush that returned is on disk; the one in progress at the kill may be too. A child
        // killed before it reported anything went on from what it read, `seen`, not `flushed`.
        ASSERT_GE(a, flushed) << "a flushed write was lost";
        ASSERT_LE(a, std::max(flushed, seen) + 1) << "a write appeared that was never made";
        ASSERT_GE(a, seen) << "the store went back in time";
        seen = a;
    }
    EXPECT_GE(kills, 100) << "too few kills within the time limit";
    EXPECT_GT(flushed, 0) << "no child ever flushed: the kills proved nothing";
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
            << "the store was found corrupt after a kill: " << entry.path();
    }
}

}  // namespace
