#pragma once

#include <string>

namespace harness {
class HeadlessGame;
}

// Writes what the game shows now to `path` as a PNG and says so on standard output; false (one
// line on standard error) when it cannot.
bool savePicture(harness::HeadlessGame& game, const std::string& path);
