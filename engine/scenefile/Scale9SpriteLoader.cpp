#include "engine/scenefile/Scale9SpriteLoader.h"

#include "engine/scenefile/NodeProperties.h"
#include "engine/scenefile/ScenePicture.h"
#include "engine/scenefile/SceneValues.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/widgets/Scale9Sprite.h"

namespace engine {

namespace {

// The centre rectangle of the picture left by insets measured in from each edge.
bool readInsets(NodeProperties& properties, const Size& picture, Rect& out) {
    const Value* value = properties.get("insets");
    if (value == nullptr) {
        return false;
    }
    float edges[4] = {};
    const char* names[4] = {"left", "top", "right", "bottom"};
    std::string why;
    if (value->getType() != Value::Type::Map || value->asValueMap().size() != 4) {
        properties.failKey("insets", "expected {\"left\", \"top\", \"right\", \"bottom\"}");
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!SceneValues::readNumber((*value)[names[i]], edges[i], why) || edges[i] < 0) {
            properties.failKey(
                "insets", std::string("'") + names[i] + "' must be a number of points, at least 0");
            return false;
        }
    }
    float width = picture.width - edges[0] - edges[2];
    float height = picture.height - edges[1] - edges[3];
    if (width < 0 || height < 0) {
        properties.failKey("insets", "the insets are larger than the picture");
        return false;
    }
    out = Rect(edges[0], edges[1], width, height);
    return true;
}

}  // namespace

Node* Scale9SpriteLoader::createNodeWithProperties(Node*, NodeProperties& properties,
                                                   SceneReader& reader) {
    if (auto sheet = properties.getString("sheet")) {
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(*sheet);
    }
    if (!properties.has("picture")) {
        properties.fail("missing required field 'picture'");
        return nullptr;
    }
    SpriteFrame* frame = readScenePicture(properties, "picture", reader);
    Rect insets;
    if (frame != nullptr) {
        readInsets(properties, frame->getOriginalSize(), insets);
    } else {
        properties.get("insets");
    }
    if (properties.hasFault()) {
        return nullptr;
    }
    if (frame == nullptr) {
        // The missing picture is reported; an empty nine-slice keeps the file's layout.
        auto* empty = new Scale9Sprite();
        empty->init();
        empty->autorelease();
        return empty;
    }
    return Scale9Sprite::createWithSpriteFrame(frame, insets);
}

void Scale9SpriteLoader::applyProperties(Node* node, NodeProperties& properties,
                                         SceneReader& reader) {
    if (auto size = properties.getSize("preferredSize")) {
        static_cast<Scale9Sprite*>(node)->setPreferredSize(*size);
    }
    NodeLoader::applyProperties(node, properties, reader);
}

}  // namespace engine
