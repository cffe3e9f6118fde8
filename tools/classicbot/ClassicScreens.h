#pragma once

#include <string>

namespace harness {
class HeadlessGame;
class SceneDriver;
}  // namespace harness

// Pictures of the classic mode's screens, drawn headless by the software renderer: the main
// menu, a stage in play, the pause dialog, the stage-end panel, the stage-clear and next-stage
// banners, and a lost stage with its continue offer. The stages are set up through saved runs
// in the store, so every picture is the same on every run.
class ClassicScreens {
public:
    // Writes main-menu.png, classic-play.png, pause.png, stage-end.png, stage-clear.png,
    // new-stage.png and continue-offer.png into `folder` (made when missing). False (one error
    // line each) when a screen could not be reached or written.
    static bool renderAll(harness::HeadlessGame& game, harness::SceneDriver& driver,
                          const std::string& folder);
};
