#pragma once

#include <set>
#include <string>

#include "tools/assetgen/OutputTree.h"

namespace assetgen {

constexpr const char* kFileLookupName = "fileLookup.plist";

// Writes "fileLookup.plist": the names the game asks for mapped to the files that are really
// there. Three sources, later ones winning: the sounds the game names as ".mp3" (made as WAV here)
// unless the overlay brings the ".mp3" itself; every "ccb/<path>.json" of the overlay as
// "<path>.ccbi"; and the "filenames" of an overlay "fileLookup.plist", for anything else.
bool writeFileLookup(OutputTree& out, const std::string& overlayDir,
                     const std::set<std::string>& overlayFiles);

}  // namespace assetgen
