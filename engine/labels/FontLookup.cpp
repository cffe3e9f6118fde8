/*
 * Picks one font file for a whole text and has FileUtils resolve it to a full path, keeping
 * nothing between calls.
 */
#include "engine/labels/FontLookup.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

const char* const kLatinFont = "fonts/DejaVuSans.ttf";
const char* const kCjkFont = "fonts/wqy-microhei.ttc";

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isFontFile(const std::string& name) {
    return endsWith(name, ".ttf") || endsWith(name, ".ttc") || endsWith(name, ".otf") ||
           endsWith(name, ".TTF");
}

}  // namespace

std::string fontPathForText(const std::string& fontNameOrFile, const std::string& text) {
    std::string file = kLatinFont;
    // Tested before the font name, so CJK text overrides even a font file named outright.
    if (utf8::containsCjk(text)) {
        file = kCjkFont;
    } else if (isFontFile(fontNameOrFile)) {
        file = fontNameOrFile;
    }
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(file);
    if (fullPath.empty()) {
        logError("Label: font file '%s' (for font '%s') not found", file.c_str(),
                 fontNameOrFile.c_str());
    }
    return fullPath;
}

}  // namespace engine
