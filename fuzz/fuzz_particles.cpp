// Particle systems: bytes as a particle-designer property list (its picture "pic.png" or
// embedded); the system runs for a few frames and is drawn.
#include "FuzzSupport.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpOnce();
    std::string name = fuzzsupport::writeInput("fuzz.plist", data, size);
    engine::Scene* scene = engine::Scene::create();
    engine::Director& director = engine::Director::getInstance();
    director.runWithScene(scene);
    if (engine::ParticleSystem* system = engine::ParticleSystem::create(name)) {
        system->setPosition(16, 24);
        scene->addChild(system);
        director.stepFrames(3);
        fuzzsupport::drawFrame();
    }
    director.end();
    engine::TextureCache::getInstance().removeUnusedTextures();
    fuzzsupport::drainPool();
    return 0;
}
