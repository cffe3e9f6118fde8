/*
 * Wraps the game's picture writer with one report line per call, so callers only combine the
 * results.
 */
#include "PictureFile.h"

#include <cstdio>

#include "harness/HeadlessGame.h"

bool savePicture(harness::HeadlessGame& game, const std::string& path) {
    if (!game.savePicture(path)) {
        std::fprintf(stderr, "jellyrun-levelplay: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
}
