#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/OutputTree.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

// A sound the game asks for under a name this generator cannot make (".mp3"), with the WAV
// made in its place; the lookup table maps one to the other.
struct SoundStandIn {
    std::string requested;
    std::string generated;
};
const std::vector<SoundStandIn>& soundStandIns();

// The short effects: 44100 Hz, every one under 2 s.
struct SoundEffect {
    std::string path;
    Track (*make)();
};
const std::vector<SoundEffect>& soundEffects();

bool writeSoundEffect(OutputTree& out, const SoundEffect& effect);

}  // namespace assetgen
