#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/OutputTree.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

// One generated picture file. `inUiSheet` also puts it, under its path as frame name, into the
// "ui.plist" sheet, for the pictures the game takes from the sprite-frame cache.
struct Picture {
    std::string path;
    Canvas (*make)(TextRenderer& text);
    bool inUiSheet = false;
};

// The generated pictures, by theme.
const std::vector<Picture>& widgetPictures();
const std::vector<Picture>& textPictures();
const std::vector<Picture>& backgroundPictures();

bool writePicture(OutputTree& out, TextRenderer& text, const Picture& picture);
// "ui.plist" with "ui.png": every picture marked `inUiSheet`, framed under its own path; where
// the overlay replaces such a picture, the frame is the overlay's picture.
bool writeUiSheet(OutputTree& out, TextRenderer& text);

}  // namespace assetgen
