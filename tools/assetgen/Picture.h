#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/OutputTree.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

// The languages the game ships texts for, and the font their words are lettered with.
struct Language {
    const char* code;  // "en", "zh": the folder "share/Localized_<code>" of the game's search paths
    const char* letteringFont;
};
const std::vector<Language>& languages();

// One generated picture file. `inUiSheet` also puts it, under its path as frame name, into the
// "ui.plist" sheet, for the pictures the game takes from the sprite-frame cache. A picture with
// words has a `language` and is made once per language; it goes under the folder the game's
// search paths try for that language, so a device finds the one in its own language.
struct Picture {
    std::string path;  // the name the game asks for
    std::function<Canvas(TextRenderer& text)> make;
    bool inUiSheet = false;
    std::string language{};  // empty for a picture without words

    // Where the picture goes in the tree.
    std::string treePath() const;
};

// The words of a picture in each language, and what draws them: `make(text, word, font)`.
struct Wording {
    const char* en;
    const char* zh;
};
using WordedMaker =
    std::function<Canvas(TextRenderer& text, const std::string& word, const std::string& font)>;
// One picture per language for `path`, appended to `list`.
void addWorded(std::vector<Picture>& list, const std::string& path, const Wording& words,
               const WordedMaker& make, bool inUiSheet = false);

// The generated pictures, by theme.
const std::vector<Picture>& widgetPictures();
const std::vector<Picture>& textPictures();
const std::vector<Picture>& backgroundPictures();
// The level mode's dialogs: power-ups, hearts, stars, the disabled button.
const std::vector<Picture>& levelDialogPictures();
const std::vector<Picture>& levelPictures();
// The level map's background, the light behind its highest opened level, the maps' tileset.
const std::vector<Picture>& levelMapPictures();
// The tutorial's hand, bubble and tip pictures.
const std::vector<Picture>& guidePictures();
// Every list above, in the order their pictures are made.
std::vector<const std::vector<Picture>*> pictureLists();

bool writePicture(OutputTree& out, TextRenderer& text, const Picture& picture);
// "ui.plist" with "ui.png" for one language, beside its worded pictures: every picture marked
// `inUiSheet` without words or in that language, framed under its own path; where the overlay
// replaces such a picture, the frame is the overlay's picture.
bool writeUiSheet(OutputTree& out, TextRenderer& text, const Language& language);
// Where the sheet of a language goes in the tree.
std::string uiSheetPath(const Language& language);

}  // namespace assetgen
