/*
 * Runs the gallery as a separate process and judges it from outside, by exit status, captured
 * output and the pictures it writes. The page count is read from the program's own summary line,
 * then checked against the item count and the files on disk. The tap test compares a screenshot
 * with pages written by an earlier run into the same scratch folder, so that run has to come
 * first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/sdl/SdlImageCodec.h"

#include "../engine/files/ScratchFolder.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs the real `jellyrun --gallery` headless, with its data folder in the scratch folder.
class GalleryProgramTest : public ::testing::Test {
protected:
    // Each call overwrites out.txt and err.txt, so `output` and `errors` describe the latest run
    // only. Anything but a normal exit answers -1, which no test expects.
    int run(const std::string& arguments) {
        std::string command = std::string(JELLYRUN_PROGRAM) + " --gallery --headless --window " +
                              "640x960 --data " + scratch.file("data") + " " + arguments + " >" +
                              scratch.file("out.txt") + " 2>" + scratch.file("err.txt");
        int status = std::system(command.c_str());
        output = readFile(scratch.file("out.txt"));
        errors = readFile(scratch.file("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    engine::Image picture(const std::string& path) {
        engine::sdl::installImageCodec();
        std::string bytes = readFile(path);
        engine::Image image;
        image.initWithData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), path);
        return image;
    }
    std::string page(int number) {
        char name[32];
        // Padded to two digits: page 3 is pages/gallery-03.png.
        std::snprintf(name, sizeof name, "pages/gallery-%02d.png", number);
        return scratch.file(name);
    }

    ScratchFolder scratch;
    std::string output;
    std::string errors;
};

TEST_F(GalleryProgramTest, WritesEveryPageOfTheAssetsAsPictures) {
    ASSERT_EQ(run("--gallery-out " + scratch.file("pages")), 0) << errors;
    int pages = 0, items = 0;
    std::size_t at = output.find("wrote ");
    ASSERT_NE(at, std::string::npos) << output;
    // sscanf answers how many fields it filled, so 2 means that both counts were read.
    ASSERT_EQ(
        std::sscanf(output.c_str() + at, "wrote %d gallery pages of %d items", &pages, &items), 2)
        << output;
    // Every picture, font and particle effect of the assets, twelve to a page.
    EXPECT_GT(items, 40);
    // Rounds up: 41 items give 52 / 12 = 4 pages, the last one holding 5.
    EXPECT_EQ(pages, (items + 11) / 12);
    EXPECT_FALSE(std::filesystem::exists(page(pages + 1)));
    std::vector<std::vector<std::uint8_t>> seen;
    for (int number = 1; number <= pages; ++number) {
        SCOPED_TRACE(page(number));
        engine::Image image = picture(page(number));
        ASSERT_EQ(image.getWidth(), 640);
        ASSERT_EQ(image.getHeight(), 960);
        // Each page is compared with all pages before it, so a page drawn twice fails.
        for (const auto& earlier : seen) {
            EXPECT_NE(image.getPixels(), earlier);
        }
        seen.push_back(image.getPixels());
    }
}

TEST_F(GalleryProgramTest, TapsTurnThePages) {
    ASSERT_EQ(run("--gallery-out " + scratch.file("pages")), 0) << errors;
    // Two taps on the right half, then one on the left: the second page.
    std::ofstream replay(scratch.file("taps.rec"));
    // From page 1 the taps lead to 2, 3 and back to 2, so the end page depends on both directions
    // working.
    replay << "jellyrun-input 1\nclock 1700000000\nseed 1\nframes 12\n"
              "2 began 0 300 240\n3 ended 0 300 240\n"
              "5 began 0 300 240\n6 ended 0 300 240\n"
              "8 began 0 20 240\n9 ended 0 20 240\n";
    // Closed now so that the buffered text is on disk before the other process reads it.
    replay.close();
    ASSERT_EQ(
        run("--replay " + scratch.file("taps.rec") + " --screenshot " + scratch.file("shot.png")),
        0)
        << errors;
    engine::Image shot = picture(scratch.file("shot.png"));
    ASSERT_EQ(shot.getWidth(), 640);
    EXPECT_TRUE(shot.getPixels() == picture(page(2)).getPixels());
    // If pages 1 and 2 looked alike, the match above would prove nothing.
    EXPECT_FALSE(shot.getPixels() == picture(page(1)).getPixels());
}

TEST_F(GalleryProgramTest, PagesAreWrittenOnlyHeadless) {
    // Put together by hand because run() adds --headless, the very flag that has to be absent
    // here.
    std::string command = std::string(JELLYRUN_PROGRAM) + " --gallery --gallery-out " +
                          scratch.file("pages") + " 2>" + scratch.file("err.txt");
    int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    EXPECT_NE(
        readFile(scratch.file("err.txt")).find("--gallery-out needs --gallery and --headless"),
        std::string::npos);
    // The refusal comes before any output: not even the folder is made.
    EXPECT_FALSE(std::filesystem::exists(scratch.file("pages")));
}

}  // namespace
