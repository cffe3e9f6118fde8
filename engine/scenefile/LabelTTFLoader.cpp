/*
 * Makes a label from defaults overridden by the entry's keys, choosing between a font file and a
 * system font by the name's ending. Only a font size out of range stops it here; after a value of
 * the wrong type the default is used and the fault stays recorded.
 */
#include "engine/scenefile/LabelTTFLoader.h"

#include "engine/labels/Label.h"
#include "engine/scenefile/LabelAlignment.h"
#include "engine/scenefile/NodeProperties.h"

namespace engine {

Node* LabelTTFLoader::createNodeWithProperties(Node*, NodeProperties& properties, SceneReader&) {
    std::string text = properties.getString("text").value_or("");
    std::string font = properties.getString("font").value_or("Helvetica");
    float fontSize = properties.getFloat("fontSize").value_or(12);
    Size dimensions = properties.getSize("dimensions").value_or(Size());
    TextHAlignment hAlign =
        readHorizontalAlignment(properties, "hAlign").value_or(TextHAlignment::Left);
    TextVAlignment vAlign =
        readVerticalAlignment(properties, "vAlign").value_or(TextVAlignment::Top);
    if (fontSize <= 0 || fontSize > 1000) {
        properties.failKey("fontSize", "must be above 0 and at most 1000");
        return nullptr;
    }
    // Case matters, and a bare ".ttf" counts as a system font name because something must precede
    // the ending.
    bool trueType = font.size() > 4 && font.compare(font.size() - 4, 4, ".ttf") == 0;
    return trueType ? Label::createWithTTF(text, font, fontSize, dimensions, hAlign, vAlign)
                    : Label::createWithSystemFont(text, font, fontSize, dimensions, hAlign, vAlign);
}

}  // namespace engine
