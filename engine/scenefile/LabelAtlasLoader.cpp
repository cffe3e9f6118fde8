/*
 * Reads all that the label needs before making it, letting faults collect in the properties, and
 * gives up at a single point if any part is absent or wrong.
 */
#include "engine/scenefile/LabelAtlasLoader.h"

#include "engine/labels/Label.h"
#include "engine/scenefile/NodeProperties.h"

namespace engine {

Node* LabelAtlasLoader::createNodeWithProperties(Node*, NodeProperties& properties, SceneReader&) {
    auto charMap = properties.requireString("charMap");
    std::string text = properties.getString("text").value_or("");
    // `getInt` treats an absent key as no fault, so the absence of these required keys has to be
    // recorded here.
    for (const char* key : {"itemWidth", "itemHeight", "startChar"}) {
        if (!properties.has(key)) {
            properties.fail(std::string("missing required field '") + key + "'");
        }
    }
    auto itemWidth = properties.getInt("itemWidth", 1, 4096);
    auto itemHeight = properties.getInt("itemHeight", 1, 4096);
    std::optional<int> startChar;
    const Value* start = properties.get("startChar");
    if (start != nullptr && start->getType() == Value::Type::String &&
        start->asString().size() == 1) {
        // A one-byte string stands for its code: "0" gives 48. The unsigned cast keeps bytes above
        // 127 from becoming negative.
        startChar = static_cast<unsigned char>(start->asString()[0]);
    } else if (start != nullptr) {
        startChar = properties.getInt("startChar", 0, 255);
    }
    if (!charMap || !itemWidth || !itemHeight || !startChar || properties.hasFault()) {
        return nullptr;
    }
    Label* label = Label::createWithCharMap(text, *charMap, *itemWidth, *itemHeight, *startChar);
    if (label == nullptr) {
        properties.failKey("charMap", "character map '" + *charMap + "' cannot be read");
    }
    return label;
}

}  // namespace engine
