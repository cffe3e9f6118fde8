// Whole frames (actions, schedules and particle motion, then drawing with the software renderer
// at 640 × 960) of a busy screen: 300 sprites, 20 labels of the three kinds and two particle
// systems running. The goal is a median below 8 ms, so the desktop keeps 60 frames a second with
// room to spare.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/labels/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlBackEnd.h"
#include "engine/sprites/Sprite.h"
#include "harness/SceneDriver.h"

namespace {

using namespace engine;

Texture2D* makeTexture(int width, int height, Color4B (*colorAt)(int x, int y, int w, int h)) {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color4B c = colorAt(x, y, width, height);
            bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return Texture2D::create(Image(width, height, std::move(bytes)));
}

// A shaded disc with a soft edge: gems and particles.
Color4B disc(int x, int y, int w, int h) {
    const float r = std::hypot(x - (w - 1) / 2.0f, y - (h - 1) / 2.0f);
    const float edge = w / 2.0f;
    const auto alpha = static_cast<std::uint8_t>(r < edge - 3 ? 255
                                                 : r < edge   ? (edge - r) * 85
                                                              : 0);
    return {static_cast<std::uint8_t>(120 + x), static_cast<std::uint8_t>(60 + y), 200, alpha};
}

// Ten digit cells of 16 × 28 pixels in a row.
Color4B digitStrip(int x, int y, int, int) {
    const bool ink = (x % 16 > 3 && x % 16 < 12) && (y > 3 && y < 24);
    return {255, 255, 255, static_cast<std::uint8_t>(ink ? 255 : 0)};
}

ParticleEmitterConfig fountain(bool additive) {
    ParticleEmitterConfig config;
    config.totalParticles = 150;
    config.life = 1.2f;
    config.lifeVariance = 0.3f;
    config.emissionRate = 125;
    config.angle = 90;
    config.angleVariance = 40;
    config.speed = 160;
    config.speedVariance = 40;
    config.gravity = Vec2(0, -180);
    config.startSize = 14;
    config.startSizeVariance = 6;
    config.endSize = 4;
    config.startColor = Color4F{1, 0.8f, 0.3f, 1};
    config.endColor = Color4F{1, 0.2f, 0.1f, 0};
    config.positionVariance = Vec2(20, 4);
    config.blend = additive ? BlendMode::Additive : BlendMode::Normal;
    return config;
}

// What a frame of a busy level looks like: a background, 300 pieces (a third of them spinning),
// ten system-font labels, ten digit counters that change every frame, two fountains of particles.
struct BusyScreen {
    std::vector<Label*> counters;
};

Scene* buildScreen(Texture2D* gem, Texture2D* digits, Texture2D* spark, BusyScreen& screen) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({30, 40, 70, 255}, 320, 480));
    for (int i = 0; i < 300; ++i) {
        Sprite* sprite = Sprite::createWithTexture(gem);
        sprite->setPosition(16.0f + 20.0f * static_cast<float>(i % 15),
                            24.0f + 22.0f * static_cast<float>(i / 15));
        if (i % 3 == 0) {
            sprite->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        }
        scene->addChild(sprite);
    }
    for (int i = 0; i < 10; ++i) {
        Label* label = Label::createWithSystemFont("Level " + std::to_string(i + 1), "Arial", 14);
        label->setPosition(80, 30.0f + 44.0f * static_cast<float>(i));
        scene->addChild(label);
        Label* counter = Label::createWithSystemFont("", "Arial", 14);
        counter->setCharMap(digits, 8, 14, '0');
        counter->setPosition(240, 30.0f + 44.0f * static_cast<float>(i));
        scene->addChild(counter);
        screen.counters.push_back(counter);
    }
    for (int i = 0; i < 2; ++i) {
        ParticleSystem* particles = ParticleSystem::createWithConfig(fountain(i == 0), spark);
        particles->setPosition(100.0f + 120.0f * static_cast<float>(i), 120);
        scene->addChild(particles);
    }
    return scene;
}

void BM_BusyScreenFrame(benchmark::State& state) {
    sdl::SdlBackEnd backEnd;
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(JELLYRUN_RESOURCE_DIR);
    if (!files.isFileExist("fonts/DejaVuSans.ttf")) {
        // A build whose assets are not generated yet: the Debian font they are copied from.
        ValueMap lookup;
        lookup["fonts/DejaVuSans.ttf"] = Value("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        files.setFilenameLookupDictionary(lookup);
    }
    harness::SceneDriver driver;
    {
        RefPtr<Texture2D> gem(makeTexture(32, 32, disc));
        RefPtr<Texture2D> digits(makeTexture(160, 28, digitStrip));
        RefPtr<Texture2D> spark(makeTexture(16, 16, disc));
        BusyScreen screen;
        driver.runScene(buildScreen(gem.get(), digits.get(), spark.get(), screen));
        SoftwareRenderer renderer;
        Director& director = Director::getInstance();
        director.setRenderer(&renderer);
        // Let the fountains fill up before measuring.
        driver.stepFrames(90);
        long score = 0;
        for (auto _ : state) {
            score += 37;
            for (Label* counter : screen.counters) {
                counter->setString(std::to_string(score));
            }
            director.stepFrame(director.getAnimationInterval());
            benchmark::DoNotOptimize(renderer.getPixels());
        }
        state.counters["triangles"] = static_cast<double>(renderer.getTrianglesDrawn());
        director.setRenderer(nullptr);
    }
    driver.finish();
    files.setFilenameLookupDictionary(ValueMap());
}
BENCHMARK(BM_BusyScreenFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
