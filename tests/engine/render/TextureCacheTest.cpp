#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "../files/ScratchFolder.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/sdl/SdlImageCodec.h"
#include "support/FinishesWithin.h"
#include "support/HeadlessEngineTest.h"

namespace engine {
namespace {

// A picture told apart from the others by its size and colours.
Image picture(int seed) {
    int width = 5 + seed, height = 3 + 2 * seed;
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < width * height; ++i) {
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(i * 7 + seed * 50),
                                   static_cast<std::uint8_t>(seed * 80), 200,
                                   static_cast<std::uint8_t>(i % 3 == 0 ? 255 : 120)});
    }
    return Image(width, height, std::move(bytes));
}

class TextureCacheTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        sdl::installImageCodec();
        FileUtils& files = FileUtils::getInstance();
        savedRoot = files.getResourceRoot();
        files.setResourceRoot(scratch.path());
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(picture(i).saveToPng(scratch.file(name(i))));
            fullPaths.push_back(files.fullPathForFilename(name(i)));
        }
    }
    void TearDown() override {
        TextureCache::getInstance().dropPrefetched();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setResourceRoot(savedRoot);
        HeadlessEngineTest::TearDown();
    }

    static std::string name(int i) { return "picture" + std::to_string(i) + ".png"; }

    // The texels of each picture loaded the ordinary way.
    std::vector<std::vector<std::uint32_t>> loadedTheUsualWay() {
        std::vector<std::vector<std::uint32_t>> texels;
        for (int i = 0; i < 3; ++i) {
            Texture2D* t = TextureCache::getInstance().addImage(name(i));
            EXPECT_NE(t, nullptr);
            texels.emplace_back(t->getTexels(),
                                t->getTexels() + t->getPixelsWide() * t->getPixelsHigh());
        }
        TextureCache::getInstance().removeAllTextures();
        return texels;
    }

    ScratchFolder scratch;
    std::string savedRoot;
    std::vector<std::string> fullPaths;
};

TEST_F(TextureCacheTest, PicturesDecodedAheadAreHandedToTheirOwnFiles) {
    std::vector<std::vector<std::uint32_t>> expected = loadedTheUsualWay();
    TextureCache& cache = TextureCache::getInstance();
    std::size_t takenBefore = cache.getPrefetchedTaken();
    // Listed in another order than asked for, with a file that is gone and one never asked for.
    cache.prefetch({fullPaths[2], scratch.file("gone.png"), fullPaths[0], fullPaths[1]});
    for (int i : {0, 2}) {
        Texture2D* t = cache.addImage(name(i));
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->getPixelsWide(), picture(i).getWidth());
        ASSERT_EQ(t->getPixelsHigh(), picture(i).getHeight());
        EXPECT_EQ(std::memcmp(t->getTexels(), expected[i].data(), expected[i].size() * 4), 0)
            << name(i);
    }
    EXPECT_EQ(cache.getPrefetchedTaken() - takenBefore, 2u);
    // What was decoded for nothing is let go; the file still loads the usual way.
    cache.dropPrefetched();
    Texture2D* late = cache.addImage(name(1));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(std::memcmp(late->getTexels(), expected[1].data(), expected[1].size() * 4), 0);
    EXPECT_EQ(cache.getPrefetchedTaken() - takenBefore, 2u);
}

// The list of pictures to decode ahead comes from a file in the data folder that anyone may
// have changed: a pipe or an endless device named in it must not hang a helper or the start.
TEST_F(TextureCacheTest, PicturesDecodedAheadThatAreNoFilesAreSkippedWithoutHanging) {
    const std::string pipe = scratch.file("pipe.png");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_TRUE(testsupport::finishesWithin(10, [&] {
        TextureCache& cache = TextureCache::getInstance();
        const std::size_t takenBefore = cache.getPrefetchedTaken();
        cache.prefetch({pipe, "/dev/zero", fullPaths[0]});
        Texture2D* texture = cache.addImage(name(0));
        cache.dropPrefetched();
        return texture != nullptr && cache.getPrefetchedTaken() == takenBefore + 1;
    }));
}

TEST_F(TextureCacheTest, LoadedFilesAreListedInTheOrderTheyWereLoaded) {
    TextureCache& cache = TextureCache::getInstance();
    std::size_t before = cache.getLoadedFiles().size();
    cache.addImage(name(2));
    cache.addImage(name(0));
    cache.addImage(name(2));
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    std::vector<std::string> listed(
        cache.getLoadedFiles().begin() + static_cast<std::ptrdiff_t>(before),
        cache.getLoadedFiles().end());
    EXPECT_EQ(listed, (std::vector<std::string>{fullPaths[2], fullPaths[0]}));
}

}  // namespace
}  // namespace engine
