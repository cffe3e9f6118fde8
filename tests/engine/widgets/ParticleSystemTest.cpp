/*
 * Checks particle emitters from loading to drawing: parameters read from particle files, refusal
 * of unusable ones, the life of a finite burst, repeatable randomness and the paths particles
 * follow. Time advances through the driver's fixed frames, so ages and counts can be worked out by
 * hand. Positions are not read from the system but recovered from recorded draw calls, which
 * covers the drawing code as well. Motion tests use a hand-built configuration without spread,
 * whereas burst.plist varies life, speed and position and is tested with bounds or a fixed seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "WidgetTest.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "support/RecordingRenderer.h"

namespace engine {
namespace {

class ParticleSystemTest : public widgettest::WidgetTest {
protected:
    // Gtest calls this even when an assertion has ended the test early, so the platform hooks are
    // put back before the base fixture shuts down.
    void TearDown() override {
        platform::resetHooks();
        WidgetTest::TearDown();
    }

    // The centre of every particle quad drawn in the current scene, in world points.
    std::vector<Vec2> drawnCentres() {
        testsupport::RecordingRenderer recording;
        // Draws into a recorder without advancing time, so calling this does not age the
        // particles.
        Director::getInstance().drawScene(recording);
        std::vector<Vec2> centres;
        for (const auto& call : recording.getDrawCalls()) {
            // A quad is six vertices, two triangles, with the first and last at opposite corners.
            // Twelve vertices give i = 0 and 6, so two centres; an incomplete group at the end is
            // skipped.
            for (std::size_t i = 0; i + 5 < call.vertices.size(); i += 6) {
                // The midpoint of opposite corners is the centre even when the quad is rotated.
                // Other things drawn as triangles would be counted too, so the scene should hold
                // nothing but particles.
                centres.push_back((call.vertices[i].position + call.vertices[i + 5].position) / 2);
            }
        }
        return centres;
    }

    // An emitter without spread: one particle every 0.1 s, each living 1 s, born still.
    ParticleEmitterConfig still() {
        ParticleEmitterConfig config;
        // At 10 births a second and 1 s of life about 10 particles are alive at once, so a pool of
        // 20 does not hold back emission. Tests that need a single particle lower this to 1.
        config.totalParticles = 20;
        config.emissionRate = 10;
        config.life = 1;
        config.startSize = 4;
        config.startColor = Color4F{1, 1, 1, 1};
        config.endColor = Color4F{1, 1, 1, 1};
        return config;
    }
};

TEST_F(ParticleSystemTest, ParticleFileParametersArriveInTheEmitter) {
    ParticleSystem* burst = ParticleSystem::create("burst.plist");
    ASSERT_NE(burst, nullptr);
    const ParticleEmitterConfig& c = burst->getConfig();
    EXPECT_EQ(c.totalParticles, 40);
    EXPECT_EQ(c.mode, ParticleEmitterConfig::Mode::Gravity);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.angleVariance, 15);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.blend, BlendMode::Additive);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.startColor.b, 0.25f);
    EXPECT_FLOAT_EQ(c.startColorVariance.g, 0.1f);
    EXPECT_FLOAT_EQ(c.endColor.b, 1);
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    EXPECT_FLOAT_EQ(c.startSize, 12);
    EXPECT_FLOAT_EQ(c.startSizeVariance, 4);
    EXPECT_FLOAT_EQ(c.endSize, 2);
    EXPECT_FLOAT_EQ(c.endSizeVariance, 1);
    EXPECT_EQ(c.positionVariance, Vec2(6, 3));
    EXPECT_EQ(c.positionType, ParticleEmitterConfig::PositionType::Free);
    EXPECT_FALSE(c.rotationIsDirection);
    EXPECT_FLOAT_EQ(c.startSpin, 10);
    EXPECT_FLOAT_EQ(c.startSpinVariance, 5);
    EXPECT_FLOAT_EQ(c.endSpin, 180);
    EXPECT_FLOAT_EQ(c.endSpinVariance, 20);
    EXPECT_EQ(c.gravity, Vec2(0, -300));
    EXPECT_FLOAT_EQ(c.speed, 120);
    EXPECT_FLOAT_EQ(c.speedVariance, 30);
    EXPECT_FLOAT_EQ(c.radialAcceleration, -20);
    EXPECT_FLOAT_EQ(c.radialAccelerationVariance, 5);
    EXPECT_FLOAT_EQ(c.tangentialAcceleration, 15);
    EXPECT_FLOAT_EQ(c.tangentialAccelerationVariance, 2);
    EXPECT_FLOAT_EQ(c.life, 0.4f);
    EXPECT_FLOAT_EQ(c.lifeVariance, 0.1f);
    // Read from the list and not derived: refilling the pool once a life would give 40 / 0.4 =
    // 100.
    EXPECT_FLOAT_EQ(c.emissionRate, 80);
    // The list's source position places the node.
    EXPECT_EQ(burst->getPosition(), Vec2(160, 240));
    // The named picture is not shipped, so the embedded one (gzip'd, base64) is used: 16 × 8.
    ASSERT_NE(burst->getTexture(), nullptr);
    EXPECT_EQ(burst->getTexture()->getPixelsWide(), 16);
    EXPECT_EQ(burst->getTexture()->getPixelsHigh(), 8);

    ParticleSystem* orbit = ParticleSystem::create("orbit.plist");
    ASSERT_NE(orbit, nullptr);
    const ParticleEmitterConfig& o = orbit->getConfig();
    // In this mode particles follow a radius and an angle around the emitter, so a different set
    // of parameters is checked than for the burst.
    EXPECT_EQ(o.mode, ParticleEmitterConfig::Mode::Radius);
    EXPECT_FLOAT_EQ(o.startRadius, 40);
    EXPECT_FLOAT_EQ(o.startRadiusVariance, 3);
    EXPECT_FLOAT_EQ(o.endRadius, 10);
    EXPECT_FLOAT_EQ(o.endRadiusVariance, 2);
    EXPECT_FLOAT_EQ(o.rotatePerSecond, 90);
    EXPECT_FLOAT_EQ(o.rotatePerSecondVariance, 15);
    EXPECT_EQ(o.positionType, ParticleEmitterConfig::PositionType::Grouped);
    EXPECT_TRUE(o.rotationIsDirection);
    EXPECT_FLOAT_EQ(o.duration, ParticleEmitterConfig::kDurationInfinity);
    EXPECT_EQ(o.blend, BlendMode::Normal);
    // A marker value, not a size: particles keep the size they were born with.
    EXPECT_FLOAT_EQ(o.endSize, ParticleEmitterConfig::kStartSizeEqualToEndSize);
    // Without a rate the pool refills once a life: 10 particles per 2 s.
    EXPECT_FLOAT_EQ(o.emissionRate, 5);
    // The named picture beside the list.
    ASSERT_NE(orbit->getTexture(), nullptr);
    // The width tells the pictures apart: 8 here, 16 for the one embedded in the burst.
    EXPECT_EQ(orbit->getTexture()->getPixelsWide(), 8);
}

TEST_F(ParticleSystemTest, UnusableFilesGiveNoSystem) {
    auto write = [this](const std::string& name, const std::string& body) {
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before create() reads it.
        std::ofstream(path(name)) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" << body
                                  << "</dict></plist>";
    };
    write("empty.plist", "");
    // This list and the two after it carry a particle count, so the picture is what makes them
    // unusable.
    write("no_picture.plist",
          "<key>maxParticles</key><integer>5</integer>"
          "<key>textureFileName</key><string>nowhere.png</string>");
    write("bad_data.plist",
          "<key>maxParticles</key><integer>5</integer>"
          "<key>textureImageData</key><string>not*base64!</string>");
    // Unlike the text above, this one uses characters of the base64 alphabet alone, so the refusal
    // has to come from a later step.
    write("bad_stream.plist",
          "<key>maxParticles</key><integer>5</integer>"
          "<key>textureImageData</key><string>H4sIAAAAAAAAA3N0</string>");
    // absent.plist is deliberately not written above: it covers the missing file.
    for (const char* name : {"absent.plist", "empty.plist", "no_picture.plist", "bad_data.plist",
                             "bad_stream.plist"}) {
        EXPECT_EQ(ParticleSystem::create(name), nullptr) << name;
    }
}

TEST_F(ParticleSystemTest, RemovesItselfWhenFinished) {
    Scene* scene = driver.runScene();
    // Holds a reference of its own, since the scene drops its reference when the system removes
    // itself and the test still queries it afterwards.
    RefPtr<ParticleSystem> burst(ParticleSystem::create("burst.plist"));
    burst->setAutoRemoveOnFinish(true);
    scene->addChild(burst.get());

    driver.stepSeconds(0.3);
    EXPECT_TRUE(burst->isActive());
    // About 0.3 × 80 = 24 particles have been born, and the shortest life is 0.4 − 0.1 = 0.3 s, so
    // nearly all are still there.
    EXPECT_GT(burst->getParticleCount(), 10u);
    // Emission stops after 0.5 s; the last particles live at most 0.5 s more.
    driver.stepSeconds(0.25);
    EXPECT_FALSE(burst->isActive());
    // At 0.55 s emission is over but late particles still live, so the system must not have left
    // its parent yet.
    EXPECT_EQ(burst->getParent(), scene);
    // Brings the total to 1.1 s, past the latest possible death at 0.5 + 0.5 = 1.0 s.
    driver.stepSeconds(0.55);
    EXPECT_EQ(burst->getParticleCount(), 0u);
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(burst->isRunning());
}

TEST_F(ParticleSystemTest, StaysWhenNotToldToRemoveItselfAndCanBeReset) {
    Scene* scene = driver.runScene();
    ParticleSystem* burst = ParticleSystem::create("burst.plist");
    scene->addChild(burst);
    driver.stepSeconds(1.2);
    EXPECT_EQ(burst->getParent(), scene);
    EXPECT_EQ(burst->getParticleCount(), 0u);
    // A finished system is still usable: resetting starts the emission afresh on the same node.
    burst->resetSystem();
    EXPECT_TRUE(burst->isActive());
    driver.stepSeconds(0.1);
    EXPECT_GT(burst->getParticleCount(), 0u);
    burst->stopSystem();
    const std::size_t left = burst->getParticleCount();
    driver.stepFrames(1);
    // Stopping ends births but does not clear living particles. The count may fall as lives run
    // out, but must not rise.
    EXPECT_LE(burst->getParticleCount(), left);
}

TEST_F(ParticleSystemTest, SeededRunsRepeatAndOtherSeedsDiffer) {
    auto run = [this](unsigned seed) {
        // A restart gives each run a new scene and clock. The seed has to be set before the system
        // is created and stepped, or the random draws would not start from the same point.
        driver.finish();
        driver.start();
        platform::seedRandom(seed);
        Scene* scene = driver.runScene();
        scene->addChild(ParticleSystem::create("burst.plist"));
        driver.stepFrames(20);
        return drawnCentres();
    };
    const std::vector<Vec2> first = run(7);
    // 20 frames are a third of a second, about 26 births. Demanding more than 10 keeps the
    // comparisons below from passing on empty lists.
    ASSERT_GT(first.size(), 10u);
    // Compared exactly, without tolerance: the same seed must repeat the same arithmetic.
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleSystemTest, GravityPullsAndRadiusModeCirclesTheEmitter) {
    Scene* scene = driver.runScene();
    ParticleEmitterConfig falling = still();
    falling.gravity = Vec2(0, -100);
    // With room for one particle the next cannot be born until the first dies, so there is exactly
    // one centre to measure.
    falling.totalParticles = 1;
    ParticleSystem* drop = ParticleSystem::createWithConfig(falling, nullptr);
    drop->setPosition(100, 300);
    scene->addChild(drop);
    driver.stepSeconds(0.6);
    std::vector<Vec2> centres = drawnCentres();
    ASSERT_EQ(centres.size(), 1u);
    // Born at about 0.1 s: ½·g·t² below the emitter after 0.5 s of life, plus the little that
    // frame-by-frame steps add (a frame more or less of life).
    EXPECT_NEAR(centres[0].x, 100, 0.01f);
    // ½ · 100 · 0.5² is 12.5, and a further frame at speed 50 adds about 0.8. A drop of 13.5 with
    // a tolerance of 1 accepts 12.5 to 14.5.
    EXPECT_NEAR(centres[0].y, 300 - 13.5f, 1.0f);

    // Taken out of the scene so that its quad does not appear among the centres measured next.
    drop->removeFromParent();
    ParticleEmitterConfig circling = still();
    circling.mode = ParticleEmitterConfig::Mode::Radius;
    circling.totalParticles = 1;
    // Twice the time measured, so at 1 s the radius is halfway from 40 to 10, which is 25.
    circling.life = 2;
    circling.startRadius = 40;
    circling.endRadius = 10;
    circling.rotatePerSecond = 90;
    ParticleSystem* orbit = ParticleSystem::createWithConfig(circling, nullptr);
    orbit->setPosition(200, 200);
    scene->addChild(orbit);
    driver.stepSeconds(1.1);
    centres = drawnCentres();
    ASSERT_EQ(centres.size(), 1u);
    // Born at 0.1 s; one second later the radius is halfway and it has turned a quarter.
    EXPECT_NEAR(centres[0].distance(Vec2(200, 200)), 25, 0.5f);
    EXPECT_NEAR(centres[0].x, 200, 1.0f);
    // After the quarter turn the particle is straight below the emitter: 200 − 25 = 175. Together
    // with x this fixes the direction of the turn, which the distance alone would not.
    EXPECT_NEAR(centres[0].y, 175, 1.0f);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereBornGroupedOnesFollow) {
    struct Case {
        ParticleEmitterConfig::PositionType type;
        float expectedX;
    } cases[] = {{ParticleEmitterConfig::PositionType::Free, 100},
                 {ParticleEmitterConfig::PositionType::Grouped, 150}};
    for (const Case& c : cases) {
        Scene* scene = driver.runScene();
        ParticleEmitterConfig config = still();
        config.totalParticles = 1;
        config.positionType = c.type;
        ParticleSystem* system = ParticleSystem::createWithConfig(config, nullptr);
        system->setPosition(100, 100);
        scene->addChild(system);
        driver.stepSeconds(0.2);
        // Moved after the birth and drawn without another step, so a grouped particle must follow
        // through drawing alone, not through an update.
        system->setPosition(150, 100);
        std::vector<Vec2> centres = drawnCentres();
        ASSERT_EQ(centres.size(), 1u);
        EXPECT_NEAR(centres[0].x, c.expectedX, 0.01f);
        // Ends the case with a restart, so the next one finds neither this system nor its
        // particle.
        driver.finish();
        driver.start();
    }
}

}  // namespace
}  // namespace engine
