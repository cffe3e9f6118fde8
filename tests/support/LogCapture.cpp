/*
 * Sorts engine log lines by level: info lines are printed at once, the others gather in one
 * mutex-guarded string that takeErrors hands over and empties.
 */
#include "support/LogCapture.h"

#include <cstdio>
#include <utility>

#include "engine/base/Log.h"

namespace testsupport {

LogCapture::LogCapture() {
    engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Info) {
            std::printf("%s\n", line.c_str());
            return;
        }
        std::lock_guard<std::mutex> lock(mutex);
        errors += line;
        errors += '\n';
    });
}

// The sink holds `this`, so it must not outlive the object.
LogCapture::~LogCapture() {
    engine::setLogSink(nullptr);
}

std::string LogCapture::takeErrors() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(errors, std::string());
}

}  // namespace testsupport
