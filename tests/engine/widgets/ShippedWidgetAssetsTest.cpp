/*
 * Loads the generated particle files, digit maps and button font through the same widget classes
 * that display them, and checks that they yield live particles and labels of the expected size.
 * The fixture points the file lookup at the build's resource folder and installs a real image
 * codec and font rasteriser first, since loading depends on them. Lookup settings and caches are
 * shared by the process, so they are put back or emptied after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/labels/BMFontConfiguration.h"
#include "engine/labels/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlFontRasterizer.h"
#include "engine/sdl/SdlImageCodec.h"
#include "support/HeadlessEngineTest.h"

namespace engine {
namespace {

// The game's own particle files, digit maps and button font, as the asset generator writes
// them into the build's resource tree, read by the widgets that show them.
class ShippedWidgetAssetsTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        sdl::installImageCodec();
        FontRasterizer::setInstance(&fonts);
        FileUtils& files = FileUtils::getInstance();
        // The old root and paths are saved before the assertion below can fail, because TearDown
        // runs even then and restores whatever was saved.
        savedRoot = files.getResourceRoot();
        savedPaths = files.getSearchPaths();
        files.setResourceRoot(JELLYRUN_RESOURCE_DIR);
        files.setSearchPaths({""});
        ASSERT_TRUE(files.isFileExist("fonts/DejaVuSans.ttf"))
            << "the build's generated assets are missing from " JELLYRUN_RESOURCE_DIR;
    }
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        // Fonts and textures loaded from this root must not be found in the caches by a later test
        // that uses another root.
        BMFontConfiguration::purgeCache();
        TextureCache::getInstance().removeAllTextures();
        // The rasteriser is a member of this fixture, so the global pointer to it is cleared
        // before the fixture is destroyed.
        FontRasterizer::setInstance(nullptr);
        FileUtils::getInstance().setResourceRoot(savedRoot);
        FileUtils::getInstance().setSearchPaths(savedPaths);
    }

    sdl::SdlFontRasterizer fonts;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

TEST_F(ShippedWidgetAssetsTest, EveryParticleFileMakesASystemWithItsPicture) {
    for (const char* file :
         {"particles/bomb.plist", "particles/bg-stars.plist", "share/particle/bzbase.plist",
          "share/particle/baozhuangbaozha1.plist", "share/particle/twinkle2.plist",
          "share/particle/shanliang.plist", "share/particle/shengyukuang.plist"}) {
        ParticleSystem* system = ParticleSystem::create(file);
        ASSERT_NE(system, nullptr) << file;
        EXPECT_NE(system->getTexture(), nullptr) << file;
        EXPECT_GT(system->getConfig().totalParticles, 0) << file;
        Scene* scene = driver.runScene();
        scene->addChild(system);
        // A tenth of a second has to be enough for each of these emitters to put out at least one
        // particle.
        driver.stepSeconds(0.1);
        EXPECT_GT(system->getParticleCount(), 0u) << file;
        // Restarting the driver gives the next file a fresh run, with no particles left over from
        // this one.
        driver.finish();
        driver.start();
    }
}

TEST_F(ShippedWidgetAssetsTest, DigitMapsAndTheButtonFontMeasureAsTheLayoutsExpect) {
    struct Case {
        const char* picture;
        int width, height;
        char first;
        const char* text;
    } cases[] = {
        {"share/digit_score.png", 16, 28, '0', "1234"},
        {"share/digit_bowl_count.png", 22, 36, '/', "/25"},
        {"share/digit_left_count.png", 26, 40, '0', "7"},
    };
    // A character map has cells of one size, so a label measures cell width times characters by
    // cell height: "1234" in 16 × 28 cells gives 64 × 28. The bowl map starts at '/', the
    // character just before '0', which lets "/25" be written with it: 3 × 22 = 66 wide.
    for (const Case& c : cases) {
        Label* label = Label::createWithCharMap(c.text, c.picture, c.width, c.height, c.first);
        ASSERT_NE(label, nullptr) << c.picture;
        const float characters = static_cast<float>(std::string(c.text).size());
        EXPECT_EQ(label->getContentSize(), Size(c.width * characters, c.height)) << c.picture;
        EXPECT_EQ(label->getQuadCount(), std::string(c.text).size()) << c.picture;
    }

    Label* title = Label::createWithBMFont("passmode_font/font_button.fnt", "Play");
    ASSERT_NE(title, nullptr);
    BMFontConfiguration* font = BMFontConfiguration::getOrLoad("passmode_font/font_button.fnt");
    float advances = 0;
    for (char c : std::string("Play")) {
        // The assertion stops the test before the next line would read through a null glyph.
        ASSERT_NE(font->findGlyph(static_cast<char32_t>(c)), nullptr) << c;
        advances += font->findGlyph(static_cast<char32_t>(c))->xAdvance;
    }
    // The font file counts in pixels and the label in points at content scale 2, so the summed
    // advances are halved. The sum holds no kerning, so "Play" has to measure as its plain
    // advances.
    EXPECT_FLOAT_EQ(title->getContentSize().width, advances / 2);
    EXPECT_FLOAT_EQ(title->getContentSize().height, font->getLineHeight() / 2);
}

}  // namespace
}  // namespace engine
