// Sprite sheets: bytes as a texture-atlas property list over "pic.png"; every frame it yields is
// shown by a sprite and drawn.
#include "FuzzSupport.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpOnce();
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    // The cache is shared by the whole process, so frames of an earlier input must go first or
    // their names could still be found.
    cache.removeSpriteFrames();
    std::string name = fuzzsupport::writeInput("fuzz.plist", data, size);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    if (cache.addSpriteFramesWithFile(name, "pic.png")) {
        // The sheet is read a second time only to learn the frame names to ask the cache for.
        engine::ValueMap sheet = engine::FileUtils::getInstance().getValueMapFromFile(name);
        for (const auto& entry : sheet["frames"].asValueMap()) {
            // A listed name need not have become a frame, so each is checked before a sprite is
            // made from it.
            if (cache.hasSpriteFrame(entry.first)) {
                if (engine::Sprite* sprite =
                        engine::Sprite::createWithSpriteFrameName(entry.first)) {
                    // The middle of the 32 x 48 design area.
                    sprite->setPosition(16, 24);
                    scene->addChild(sprite);
                }
            }
        }
        fuzzsupport::drawFrame();
    }
    engine::Director::getInstance().end();
    cache.removeSpriteFrames();
    fuzzsupport::drainPool();
    return 0;
}
