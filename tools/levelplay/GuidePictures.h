#pragma once

#include <string>

namespace harness {
class HeadlessGame;
class SceneDriver;
}  // namespace harness

// Pictures of the tutorial's first step over levels 1, 2 and 8 (guide-1.png, guide-2.png,
// guide-8.png) in `folder`, each level started afresh with its guide. False when a level did not
// start or a picture could not be written.
bool saveGuidePictures(harness::HeadlessGame& game, harness::SceneDriver& driver,
                       const std::string& folder);
