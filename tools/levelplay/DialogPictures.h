#pragma once

#include <string>

namespace harness {
class HeadlessGame;
class SceneDriver;
}  // namespace harness

// Pictures of the dialogs that close a level, each over a fresh start of the level after one
// move, reached the way the level scene reaches them: win-banner.png and fail-banner.png (the
// finish banners at rest), win.png (after the win banner, three stars), fail.png (after the
// fail banner), out-of-moves.png (the moves run out on a level that offers more, level 5 at
// least), quit.png (the pause dialog's exit) and shop.png, in `folder`. False when a picture
// could not be drawn or written.
bool saveDialogPictures(harness::HeadlessGame& game, harness::SceneDriver& driver,
                        const std::string& folder);
