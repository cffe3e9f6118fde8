#pragma once

#include <string>

namespace harness {
class HeadlessGame;
class SceneDriver;
}  // namespace harness

// Pictures of the board's own events, each on a board drawn for it (a level map of the tool's,
// read in place of a shipped one): blast-chain.png (a tap sets off a thunder piece, whose
// column sets off a bomb, whose row sets off a colour piece, caught in flight) and no-match.png
// (a board without a move, its banner at rest in the middle), in `folder`. False when a
// picture could not be drawn or written.
bool saveBoardPictures(harness::HeadlessGame& game, harness::SceneDriver& driver,
                       const std::string& folder);
