/*
 * Sends the same burst of long lines from several threads down two routes, the process's stderr
 * and a capturing sink, and hands the collected text to one shared checker. The checker parses
 * each line, rebuilds it from the parsed numbers and compares the two, so a line cut by another
 * thread's output fails. Order is asked for within a thread, not between threads.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "support/LogCapture.h"

namespace {

constexpr int kThreads = 8;
constexpr int kLinesEach = 200;

// Long lines from many threads at once, each line naming its thread and number.
void logFromManyThreads() {
    const std::string padding(300, '.');
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &padding] {
            for (int n = 0; n < kLinesEach; ++n) {
                engine::logError("thread %d line %d %s end", t, n, padding.c_str());
            }
        });
    }
    for (std::thread& thread : threads) {
        // The text is complete once the threads are joined, and padding, which they hold by
        // reference, must outlive them.
        thread.join();
    }
}

// Every line whole and in its thread's order, none missing.
void expectWholeLines(const std::string& text) {
    // Must match the padding in logFromManyThreads, or no line compares equal.
    const std::string padding(300, '.');
    std::map<int, int> nextOf;
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        int t = -1;
        int n = -1;
        char tail[400] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d %399s", &t, &n, tail), 3) << line;
        ASSERT_EQ(line, "thread " + std::to_string(t) + " line " + std::to_string(n) + " " +
                            padding + " end");
        // A thread seen for the first time starts at 0, since the map creates its entry zeroed.
        EXPECT_EQ(n, nextOf[t]++) << line;
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLinesEach);
}

TEST(LogTest, LinesFromManyThreadsReachTheTerminalWhole) {
    char path[] = "/tmp/jellyrun-log-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    // Empties stderr's buffer first, so earlier output does not land in the temporary file.
    std::fflush(stderr);
    const int terminal = dup(STDERR_FILENO);
    ASSERT_GE(dup2(file, STDERR_FILENO), 0);
    logFromManyThreads();
    std::fflush(stderr);
    dup2(terminal, STDERR_FILENO);
    close(terminal);
    close(file);
    std::ifstream written(path);
    std::stringstream text;
    text << written.rdbuf();
    std::remove(path);
    expectWholeLines(text.str());
}

TEST(LogTest, ASinkGetsEachLineWholeFromAnyThread) {
    testsupport::LogCapture capture;
    logFromManyThreads();
    expectWholeLines(capture.takeErrors());
}

}  // namespace
