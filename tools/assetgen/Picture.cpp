/*
 * Turns picture recipes into PNG files and, for one language at a time, into a sprite sheet. A
 * recipe with words lands under its language's folder, one without words directly at its own path.
 * addWorded expands a single wording into one recipe per language, writePicture draws one recipe
 * to its file, and writeUiSheet walks the lists from pictureLists and packs the marked ones. The
 * two writers draw separately, so neither depends on the other having run first.
 */
#include "tools/assetgen/Picture.h"

#include "engine/base/Log.h"
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/SpriteSheet.h"

namespace assetgen {

namespace {

std::string languageFolder(const std::string& code) {
    return "share/Localized_" + code + "/";
}

}  // namespace

const std::vector<Language>& languages() {
    static const std::vector<Language> kLanguages = {{"en", kBoldFontPath}, {"zh", kCjkFontPath}};
    return kLanguages;
}

std::string Picture::treePath() const {
    return language.empty() ? path : languageFolder(language) + path;
}

void addWorded(std::vector<Picture>& list, const std::string& path, const Wording& words,
               const WordedMaker& make, bool inUiSheet) {
    for (const Language& language : languages()) {
        // Any code other than "zh" takes the English word.
        std::string word = std::string(language.code) == "zh" ? words.zh : words.en;
        std::string font = language.letteringFont;
        // The lambda holds copies of the maker, word and font, because it runs long after this
        // call's arguments are gone.
        list.push_back({path,
                        [make, word, font](TextRenderer& text) { return make(text, word, font); },
                        inUiSheet, language.code});
    }
}

bool writePicture(OutputTree& out, TextRenderer& text, const Picture& picture) {
    Canvas canvas = picture.make(text);
    if (canvas.getWidth() <= 0) {
        engine::logError("writePicture: %s came out empty", picture.treePath().c_str());
        return false;
    }
    return out.writePng(picture.treePath(), canvas);
}

std::vector<const std::vector<Picture>*> pictureLists() {
    return {&widgetPictures(), &textPictures(),     &backgroundPictures(), &levelDialogPictures(),
            &levelPictures(),  &levelMapPictures(), &guidePictures()};
}

std::string uiSheetPath(const Language& language) {
    return languageFolder(language.code) + "ui.plist";
}

bool writeUiSheet(OutputTree& out, TextRenderer& text, const Language& language) {
    SpriteSheet sheet;
    for (const auto* list : pictureLists()) {
        for (const Picture& picture : *list) {
            if (!picture.inUiSheet ||
                !(picture.language.empty() || picture.language == language.code)) {
                continue;
            }
            // A picture the overlay replaces is framed from the overlay's file, so the sheet
            // shows what the file shows.
            std::string replacement = out.getOverlayFile(picture.treePath());
            Canvas canvas = replacement.empty() ? picture.make(text) : Canvas::loadPng(replacement);
            // One picture that fails to draw or load gives up the whole sheet before anything of
            // it is written.
            if (canvas.getWidth() <= 0) {
                engine::logError("writeUiSheet: no picture for %s%s%s", picture.treePath().c_str(),
                                 replacement.empty() ? "" : " in ", replacement.c_str());
                return false;
            }
            // The frame is named without the language folder, so every language's sheet answers to
            // the same frame names.
            sheet.addFrame(picture.path, std::move(canvas));
        }
    }
    return sheet.write(out, uiSheetPath(language), languageFolder(language.code) + "ui.png");
}

}  // namespace assetgen
