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
    if (value == nullptr) {
        return nullptr;
    }
    std::string file;
    std::string frameName;
    if (value->getType() == Value::Type::String) {
        file = value->asString();
    } else if (value->getType() == Value::Type::Map && value->asValueMap().size() == 1 &&
               (*value)["spriteFrame"].getType() == Value::Type::String) {
        frameName = (*value)["spriteFrame"].asString();
    } else if (value->getType() == Value::Type::Map && value->asValueMap().size() == 1 &&
               (*value)["file"].getType() == Value::Type::String) {
        file = (*value)["file"].asString();
    } else {
        properties.failKey(key, std::string("a picture is a file name, {\"file\": name} or "
                                            "{\"spriteFrame\": name}, found ") +
                                    SceneValues::describe(*value));
        return nullptr;
    }
    if (!frameName.empty()) {
        SpriteFrameCache& frames = SpriteFrameCache::getInstance();
        if (!frames.hasSpriteFrame(frameName)) {
            reader.reportProblem(properties,
                                 "'" + key + "': sprite frame '" + frameName + "' is not loaded");
            return nullptr;
        }
        return frames.getSpriteFrameByName(frameName);
    }
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (texture == nullptr) {
        reader.reportProblem(properties, "'" + key + "': picture '" + file + "' cannot be loaded");
        return nullptr;
    }
    return SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSizeInPixels()));
}

}  // namespace engine
