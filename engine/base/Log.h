#pragma once

#include <functional>
#include <string>

namespace engine {

// One line of the game's log on standard output (a line feed is added).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line on standard error; faults say what failed and where (file, node, key).
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Both may be called from any thread: each line is formatted first and written whole, so lines
// of different threads never mix.

enum class LogLevel { Info, Error };

// Where the lines go instead of the terminal while a sink is set (tests read them this way);
// an empty function puts the terminal back. The sink gets each line without its line feed, on
// the thread that logged it, one line at a time; it must not log itself. Callable from any
// thread.
using LogSink = std::function<void(LogLevel level, const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace engine
