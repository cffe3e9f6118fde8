#pragma once

#include <string>

namespace harness {
class HeadlessGame;
class SceneDriver;
}  // namespace harness

// Level `level` played by a simple player until its targets are met (again after a loss), then
// caught in its end-of-level bonus as its first bomb goes off: bonus.png in `folder`. False when
// no try reaches a bonus or the picture could not be written.
bool saveBonusPicture(harness::HeadlessGame& game, harness::SceneDriver& driver, int level,
                      const std::string& folder);
