#pragma once

namespace engine {

// One line of the game's log on standard output (a line feed is added).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line on standard error; faults say what failed and where (file, node, key).
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
