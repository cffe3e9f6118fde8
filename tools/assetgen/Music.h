#pragma once

#include "tools/assetgen/OutputTree.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

// The two background tunes, seamless loops at 22050 Hz: "sounds/bg1.wav" for the menus (bright,
// 126 beats a minute, C major) and "sounds/bg2.wav" for play (gentle, 105 beats, F major).
Track makeMenuMusic();
Track makePlayMusic();

bool writeMusic(OutputTree& out, const char* path, Track (*make)());

}  // namespace assetgen
