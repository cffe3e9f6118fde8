#pragma once

#include <mutex>
#include <string>

namespace testsupport {

// Takes the log's error lines while it lives, through the log's sink, so a test reads what the
// code under test reports and none of it reaches the terminal; plain lines still go to standard
// output. Lines of any thread are kept whole. One at a time.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The error lines logged since the capture began or was last taken, each with its line
    // feed, as they would have reached standard error; they are forgotten.
    std::string takeErrors();

private:
    std::mutex mutex;
    std::string errors;
};

}  // namespace testsupport
