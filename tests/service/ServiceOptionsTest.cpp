/*
 * Starts the service with one bad command line after another and expects each to end by itself
 * with status 2, without ever listening.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/ServiceProcess.h"

namespace {

// A command line the service must refuse before it listens, with exit status 2.
struct RefusedLine {
    // Printed when a check fails, to say which line was accepted.
    const char* why;
    std::vector<std::string> arguments;
};

TEST(ServiceOptionsTest, RefusesToStartOnABadCommandLine) {
    const std::vector<RefusedLine> lines = {
        {"no store", {}},
        {"two stores", {"--data", "/tmp/unused", "--postgres", "dbname=unused"}},
        {"payment above the largest", {"--data", "/tmp/unused", "--payment", "1001"}},
        {"no payment", {"--data", "/tmp/unused", "--payment", "0"}},
        {"cap of zero", {"--data", "/tmp/unused", "--cap", "0"}},
        {"negative rate limit", {"--data", "/tmp/unused", "--rate-limit", "-1"}},
        {"words for a number", {"--data", "/tmp/unused", "--threads", "many"}},
        {"unknown option", {"--data", "/tmp/unused", "--verbose"}},
        {"missing value", {"--data"}},
    };
    for (const RefusedLine& line : lines) {
        testsupport::ServiceProcess service(line.arguments);
        EXPECT_FALSE(service.isListening()) << line.why;
        // The signal matters only for a service that wrongly kept running. That one ends by
        // signal, so WIFEXITED is false and the check fails instead of hanging on a live process.
        int status = service.stop(SIGKILL);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << line.why;
    }
}

}  // namespace
