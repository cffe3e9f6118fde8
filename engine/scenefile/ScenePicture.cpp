/*
 * Turns the picture and inset values of a scene entry into a sprite frame and a centre rectangle
 * for the node loaders. Two kinds of trouble are kept apart: a value of the wrong form is recorded
 * as a fault on the properties, which fails the load, while a well-formed name that cannot be
 * found is reported through the reader and the load goes on.
 */
#include "engine/scenefile/ScenePicture.h"

#include "engine/render/TextureCache.h"
#include "engine/scenefile/NodeProperties.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scenefile/SceneValues.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace engine {

SpriteFrame* readScenePicture(NodeProperties& properties, const std::string& key,
                              SceneReader& reader) {
    const Value* value = properties.get(key);
    return value != nullptr ? scenePictureOf(*value, properties, key, reader) : nullptr;
}

// Sorts the value into a file name or a frame name first, then looks it up in the sprite frame
// cache or the texture cache. A caller that gets null must ask the properties for a fault to know
// whether the form was wrong or the picture was missing.
SpriteFrame* scenePictureOf(const Value& value, NodeProperties& properties, const std::string& what,
                            SceneReader& reader) {
    std::string file;
    std::string frameName;
    // An object must hold exactly one key, so one with both "file" and "spriteFrame" is a fault
    // rather than a silent choice between them.
    bool single = value.getType() == Value::Type::Map && value.asValueMap().size() == 1;
    if (value.getType() == Value::Type::String) {
        file = value.asString();
    } else if (single && value["spriteFrame"].getType() == Value::Type::String) {
        frameName = value["spriteFrame"].asString();
    } else if (single && value["file"].getType() == Value::Type::String) {
        file = value["file"].asString();
    } else {
        properties.failKey(what, std::string("a picture is a file name, {\"file\": name} or "
                                             "{\"spriteFrame\": name}, found ") +
                                     SceneValues::describe(value));
        return nullptr;
    }
    if (!frameName.empty()) {
        SpriteFrameCache& frames = SpriteFrameCache::getInstance();
        if (!frames.hasSpriteFrame(frameName)) {
            reader.reportProblem(properties,
                                 "'" + what + "': sprite frame '" + frameName + "' is not loaded");
            return nullptr;
        }
        return frames.getSpriteFrameByName(frameName);
    }
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (texture == nullptr) {
        reader.reportProblem(properties, "'" + what + "': picture '" + file + "' cannot be loaded");
        return nullptr;
    }
    // The frame covers the whole texture: one of 64 by 32 pixels gives the rectangle (0, 0, 64,
    // 32).
    return SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSizeInPixels()));
}

// Writes `out` on success alone, so a caller's default rectangle survives an absent or faulty key.
// For a picture of 100 by 60 with left 10, top 5, right 20 and bottom 15, the result starts at
// (10, 5) and measures 70 by 40.
bool readSceneInsets(NodeProperties& properties, const std::string& key, const Size& pictureSize,
                     Rect& out) {
    const Value* value = properties.get(key);
    if (value == nullptr) {
        return false;
    }
    float edges[4] = {};
    // The order matches the indexes used below: 0 and 2 are taken from the width, 1 and 3 from the
    // height.
    const char* names[4] = {"left", "top", "right", "bottom"};
    std::string why;
    // Exactly four keys, together with the loop finding all four names, leaves no room for a
    // misspelt or extra one.
    if (value->getType() != Value::Type::Map || value->asValueMap().size() != 4) {
        properties.failKey(key, "expected {\"left\", \"top\", \"right\", \"bottom\"}");
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!SceneValues::readNumber((*value)[names[i]], edges[i], why) || edges[i] < 0) {
            properties.failKey(
                key, std::string("'") + names[i] + "' must be a number of points, at least 0");
            return false;
        }
    }
    float width = pictureSize.width - edges[0] - edges[2];
    float height = pictureSize.height - edges[1] - edges[3];
    // A centre of zero width or height is accepted; insets that overlap are not.
    if (width < 0 || height < 0) {
        properties.failKey(key, "the insets are larger than the picture");
        return false;
    }
    out = Rect(edges[0], edges[1], width, height);
    return true;
}

}  // namespace engine
