// Frames drawn by the software renderer at 640 × 960 (the 320 × 480 design at 2 pixels a point,
// pictures at content scale 2): the desktop window and every headless picture pay this.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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

// A 64 × 64 gem: shaded disc, soft edge, transparent corners.
Texture2D* gemTexture() {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The centre is 31.5 because the pixels run from 0 to 63, which makes the disc
            // symmetric.
            float r = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
            // Opaque inside radius 28, then a fade to nothing at 32: just past 28 the alpha is
            // about 4 × 63 = 252, at 30 it is 126. The factor 63 keeps the ramp within a byte. A
            // corner pixel lies about 44.5 from the centre, so it gets 0.
            auto alpha = static_cast<std::uint8_t>(r < 28 ? 255 : r < 32 ? (32 - r) * 63 : 0);
            // The largest values are 100 + 126 = 226 and 60 + 126 = 186, so neither channel wraps.
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(100 + x * 2),
                                       static_cast<std::uint8_t>(60 + y * 2), 180, alpha});
        }
    }
    return Texture2D::create(Image(64, 64, std::move(bytes)));
}

// The background, a translucent board layer and 300 gems on a 15 × 20 grid; with `busy`, every
// third gem turned and scaled, 20 labels and two particle systems as well.
Scene* buildFrame(Texture2D* gem, bool busy) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({30, 40, 70, 255}, 320, 480));
    LayerColor* board = LayerColor::create({0, 0, 0, 110}, 300, 440);
    board->setPosition(10, 20);
    scene->addChild(board);
    for (int i = 0; i < 300; ++i) {
        Sprite* sprite = Sprite::createWithTexture(gem);
        // The remainder picks the column and the integer division the row: gem 299 is in column
        // 14, row 19, at (296, 442), still inside the 320 × 480 design.
        sprite->setPosition(16.0f + 20.0f * static_cast<float>(i % 15),
                            24.0f + 22.0f * static_cast<float>(i / 15));
        // Picks 100 of the 300 gems, with angles from 0 to 87 in steps of 3.
        if (busy && i % 3 == 0) {
            sprite->setRotation(static_cast<float>(i % 90));
            sprite->setScale(1.1f);
        }
        scene->addChild(sprite);
    }
    if (busy) {
        for (int i = 0; i < 20; ++i) {
            Label* label = Label::createWithSystemFont("Score 12345", "Arial", 14);
            // A label or effect that cannot be created is left out without an error, and the
            // benchmark then times a lighter frame.
            if (label) {
                label->setPosition(160, 20.0f + 22.0f * static_cast<float>(i));
                scene->addChild(label);
            }
        }
        for (const char* effect : {"particles/bg-stars.plist", "particles/bomb.plist"}) {
            if (ParticleSystem* particles = ParticleSystem::create(effect)) {
                particles->setPosition(160, 240);
                scene->addChild(particles);
            }
        }
    }
    return scene;
}

void drawFrames(benchmark::State& state, bool busy) {
    // Declared first so that it is destroyed last, after the driver, the texture reference and the
    // renderer.
    sdl::SdlBackEnd backEnd;
    FileUtils::getInstance().setResourceRoot(JELLYRUN_RESOURCE_DIR);
    harness::SceneDriver driver;
    RefPtr<Texture2D> gem(gemTexture());
    driver.runScene(buildFrame(gem.get(), busy));
    // Let the particle systems fill up.
    driver.stepFrames(60);
    SoftwareRenderer renderer;
    Director& director = Director::getInstance();
    for (auto _ : state) {
        // No frames are stepped inside the loop, so the time is that of drawing and leaves out the
        // update.
        director.drawScene(renderer);
        benchmark::DoNotOptimize(renderer.getPixels());
    }
    state.counters["triangles"] = static_cast<double>(renderer.getTrianglesDrawn());
    driver.finish();
}

void BM_Frame300SpritesAndLayers(benchmark::State& state) {
    drawFrames(state, false);
}
// The whole function runs five times, building the scene afresh each time, and only the aggregates
// such as mean and median are printed.
BENCHMARK(BM_Frame300SpritesAndLayers)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_FrameSpritesLabelsParticles(benchmark::State& state) {
    drawFrames(state, true);
}
BENCHMARK(BM_FrameSpritesLabelsParticles)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
