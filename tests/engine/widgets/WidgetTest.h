#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/labels/BMFontConfiguration.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlFontRasterizer.h"
#include "engine/sdl/SdlImageCodec.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/widgets/AnimationCache.h"
#include "support/HeadlessEngineTest.h"

namespace widgettest {

using engine::Color4B;

// A picture of `width` × `height` pixels coloured by `colorAt(x, y)` (x from the left, y from the
// top), so fixtures are described by code instead of opaque files.
inline engine::Image makeImage(int width, int height,
                               const std::function<Color4B(int x, int y)>& colorAt) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color4B c = colorAt(x, y);
            bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return engine::Image(width, height, std::move(bytes));
}

// Every pixel of one colour.
inline std::function<Color4B(int, int)> solid(Color4B colour) {
    return [colour](int, int) { return colour; };
}

// Three bands of a colour each way: 4-pixel corners and edges around a centre, every one of the
// nine parts its own colour, so a test can tell which part of the picture landed where.
inline Color4B nineSliceColor(int column, int row) {
    static constexpr Color4B kParts[3][3] = {
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
        {{255, 255, 0, 255}, {255, 255, 255, 255}, {0, 255, 255, 255}},
        {{255, 0, 255, 255}, {128, 0, 0, 255}, {0, 128, 0, 255}},
    };
    return kParts[row][column];
}

// The engine as the widgets need it: the harness's headless director (640 × 960 pixels showing
// 320 × 480 points, content scale 2), pictures decoded through the SDL back end, text drawn with
// the SDL font rasteriser, and a scratch resource root holding the text fixtures of
// tests/fixtures/widgets, pictures made by code and the bundled fonts. Caches are emptied after
// each test.
class WidgetTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        engine::sdl::installImageCodec();
        rasterizer = std::make_unique<engine::sdl::SdlFontRasterizer>();
        engine::FontRasterizer::setInstance(rasterizer.get());

        char pattern[] = "/tmp/jellyrun-widgets-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        root = made;
        std::filesystem::copy(JELLYRUN_TEST_FIXTURES "/widgets", root,
                              std::filesystem::copy_options::recursive);
        linkFonts();
        writePictures();

        engine::FileUtils& files = engine::FileUtils::getInstance();
        savedRoot = files.getResourceRoot();
        savedPaths = files.getSearchPaths();
        files.setResourceRoot(root);
        files.setSearchPaths({""});
    }

    void TearDown() override {
        HeadlessEngineTest::TearDown();
        engine::AnimationCache::getInstance().removeAllAnimations();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::BMFontConfiguration::purgeCache();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FontRasterizer::setInstance(nullptr);
        rasterizer.reset();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(savedRoot);
        files.setSearchPaths(savedPaths);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string path(const std::string& name) const { return root + "/" + name; }

    void savePicture(const engine::Image& image, const std::string& name) {
        ASSERT_TRUE(image.saveToPng(path(name))) << name;
    }

    // Draws the running scene as the director would and answers the frame.
    engine::SoftwareRenderer& render() {
        engine::Director::getInstance().drawScene(renderer);
        return renderer;
    }
    // The colour of the frame pixel that a design point falls on (pass points off pixel edges).
    Color4B pixelAt(float x, float y) {
        const engine::Vec2 frame =
            engine::Director::getInstance().getDesignToFrameTransform().apply({x, y});
        return renderer.getPixel(static_cast<int>(std::floor(frame.x)),
                                 static_cast<int>(std::floor(frame.y)));
    }

    engine::SoftwareRenderer renderer;

private:
    // The bundled fonts, from the build's generated assets when they are there, else from the
    // Debian font packages the generator copies them from.
    void linkFonts() {
        std::filesystem::create_directories(root + "/fonts");
        const std::pair<const char*, const char*> fonts[] = {
            {"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
            {"wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
        };
        for (const auto& [name, system] : fonts) {
            std::string source = std::string(JELLYRUN_RESOURCE_DIR "/fonts/") + name;
            if (!std::filesystem::exists(source)) {
                source = system;
            }
            std::filesystem::create_symlink(source, root + "/fonts/" + name);
        }
    }

    void writePictures() {
        // 12 × 12 pixels: the nine parts of 4 × 4 pixels (2 × 2 points).
        savePicture(makeImage(12, 12, [](int x, int y) { return nineSliceColor(x / 4, y / 4); }),
                    "nine.png");
        // A larger nine-part panel for pictures: 16-pixel parts, each shaded across its width
        // so stretching shows.
        savePicture(makeImage(48, 48,
                              [](int x, int y) {
                                  Color4B c = nineSliceColor(x / 16, y / 16);
                                  const int shade = 100 + (x % 16) * 10;
                                  c.r = static_cast<std::uint8_t>(c.r * shade / 255);
                                  c.g = static_cast<std::uint8_t>(c.g * shade / 255);
                                  c.b = static_cast<std::uint8_t>(c.b * shade / 255);
                                  return c;
                              }),
                    "panel.png");
        // Character map: ten cells of 4 × 6 points (8 × 12 pixels) in one row; cell k is red k·20.
        savePicture(
            makeImage(80, 12,
                      [](int x, int) {
                          return Color4B{static_cast<std::uint8_t>(x / 8 * 20), 0, 255, 255};
                      }),
            "digits.png");
        savePicture(makeImage(80, 12,
                              [](int x, int) {
                                  return Color4B{0, static_cast<std::uint8_t>(x / 8 * 20), 0, 255};
                              }),
                    "digits_green.png");
        // The bitmap font's page: 64 × 64 of opaque white glyph boxes.
        savePicture(makeImage(64, 64, solid({255, 255, 255, 255})), "font_page.png");
        // A soft round particle.
        savePicture(
            makeImage(
                8, 8,
                [](int x, int y) {
                    const int dx = 2 * x - 7, dy = 2 * y - 7;
                    const bool inside = dx * dx + dy * dy <= 49;
                    return Color4B{255, 255, 255, static_cast<std::uint8_t>(inside ? 255 : 0)};
                }),
            "dot.png");
        // A bar for progress timers: 20 × 4 pixels, red on the left half, blue on the right.
        savePicture(makeImage(20, 4,
                              [](int x, int) {
                                  return x < 10 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
                              }),
                    "bar.png");
        // Menu and button states: solid colours.
        const std::pair<const char*, Color4B> states[] = {
            {"item_normal.png", {200, 0, 0, 255}},
            {"item_selected.png", {0, 200, 0, 255}},
            {"item_disabled.png", {90, 90, 90, 255}},
        };
        for (const auto& [name, colour] : states) {
            savePicture(makeImage(40, 20, solid(colour)), name);
        }
    }

    std::unique_ptr<engine::sdl::SdlFontRasterizer> rasterizer;
    std::string root;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

}  // namespace widgettest
