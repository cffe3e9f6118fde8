#pragma once

#include <string>

namespace harness {
class HeadlessGame;
class SceneDriver;
}  // namespace harness

// Pictures of the dialogs that close a level, each opened over the running level as the level
// scene opens it: win.png (three stars), fail.png, out-of-moves.png, quit.png and shop.png, in
// `folder`. False when a picture could not be drawn or written.
bool saveDialogPictures(harness::HeadlessGame& game, harness::SceneDriver& driver,
                        const std::string& folder);
