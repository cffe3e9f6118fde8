/*
 * Makes a bitmap font label from its file, text and alignment, all read first because the label is
 * created from them.
 */
#include "engine/scenefile/LabelBMFontLoader.h"

#include "engine/labels/Label.h"
#include "engine/scenefile/LabelAlignment.h"
#include "engine/scenefile/NodeProperties.h"

namespace engine {

Node* LabelBMFontLoader::createNodeWithProperties(Node*, NodeProperties& properties, SceneReader&) {
    auto font = properties.requireString("font");
    std::string text = properties.getString("text").value_or("");
    TextHAlignment hAlign =
        readHorizontalAlignment(properties, "hAlign").value_or(TextHAlignment::Left);
    // `hasFault` also catches a wrong "text" or "hAlign", whose defaults would otherwise hide the
    // error.
    if (!font || properties.hasFault()) {
        return nullptr;
    }
    Label* label = Label::createWithBMFont(*font, text, hAlign);
    if (label == nullptr) {
        properties.failKey("font", "bitmap font '" + *font + "' cannot be read");
    }
    return label;
}

}  // namespace engine
