/*
 * Formats a message into a complete line, then passes it under one lock to the sink or to the
 * terminal. Setting the sink takes the same lock, so a sink is not replaced while it is handling a
 * line.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {

struct Output {
    std::mutex mutex;
    LogSink sink;
};

Output& output() {
    static Output instance;
    return instance;
}

std::string formatLine(const char* format, va_list arguments) {
    // The arguments are walked twice, first to measure and then to write, and a va_list can't be
    // reused after vsnprintf, so measuring works on a copy.
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // A formatting error (negative) and an empty message both become an empty line.
    if (length <= 0) {
        return std::string();
    }
    // One extra byte for the terminating zero that vsnprintf writes; the resize below drops it.
    std::string line(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, arguments);
    line.resize(static_cast<std::size_t>(length));
    return line;
}

void writeLine(LogLevel level, const char* format, va_list arguments) {
    const std::string line = formatLine(format, arguments);
    Output& out = output();
    std::lock_guard<std::mutex> lock(out.mutex);
    if (out.sink) {
        // The lock is still held here, so a sink that logs would lock the same mutex again.
        out.sink(level, line);
        return;
    }
    std::FILE* stream = level == LogLevel::Error ? stderr : stdout;
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

void log(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLine(LogLevel::Info, format, arguments);
    va_end(arguments);
}

void logError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeLine(LogLevel::Error, format, arguments);
    va_end(arguments);
}

void setLogSink(LogSink sink) {
    Output& out = output();
    std::lock_guard<std::mutex> lock(out.mutex);
    out.sink = std::move(sink);
}

}  // namespace engine
