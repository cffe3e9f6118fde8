#pragma once

#include <string>

namespace harness {
class HeadlessGame;
class SceneDriver;
}  // namespace harness

// The power-up bar of a level where every power-up has opened, the lollipop armed:
// powerup-armed.png in `folder`. False when the level did not start or the picture could not
// be written.
bool savePowerUpBarPicture(harness::HeadlessGame& game, harness::SceneDriver& driver,
                           const std::string& folder);
