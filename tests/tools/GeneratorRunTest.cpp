/*
 * Runs the asset generator as a child process and judges it by its exit status and the tree it
 * leaves behind. Each test works in its own scratch folder: it prepares an overlay there or takes
 * the project's, starts the program through fork and exec, and waits for it. Only then does it
 * read the tree back, as raw bytes, as the entries of fileLookup.plist or as frames in a
 * language's picture sheet. The tests cover equal output between runs, overlay files taking
 * precedence, removal of stale output, and failure statuses.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "AssetFiles.h"
#include "engine/image/PngWriter.h"

// Runs the real generator program, as the build does, into scratch folders.
namespace {

namespace fs = std::filesystem;

// The fixture is copied before use, so a test can add pictures to its overlay without changing the
// source tree.
const std::string kFixtureOverlay = std::string(JELLYRUN_TEST_FIXTURES) + "/tools/overlay";

class GeneratorRun : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique suffix over the X's in place, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/jellyrun-assetgen-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
    }
    void TearDown() override { fs::remove_all(scratch); }

    // Starts the generator with these arguments; answer its process id.
    static pid_t start(const std::vector<std::string>& arguments) {
        // The parent gets the child's id, or -1 when the fork fails; finish() turns that -1 into a
        // failure result.
        pid_t child = fork();
        if (child == 0) {
            std::vector<char*> argv;
            std::string program = JELLYRUN_ASSETGEN;
            argv.push_back(program.data());
            // execv wants mutable char pointers. The copies are complete before any pointer is
            // taken, so no later growth of the vector can move the strings.
            std::vector<std::string> copies = arguments;
            for (std::string& a : copies) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            // Quiet: the test looks at the files and the exit status.
            freopen("/dev/null", "w", stdout);
            execv(program.c_str(), argv.data());
            // Reached only when execv fails. _exit ends the child at once; returning would let a
            // second copy of the test program carry on, and exit would run the handlers and flush
            // the buffers inherited from the parent.
            _exit(127);
        }
        return child;
    }

    // Waits for the child and gives its exit status from 0 to 255. A failed fork, a failed wait or
    // death by a signal gives -1, which no normal exit can produce.
    static int finish(pid_t child) {
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
            return -1;
        }
        return WEXITSTATUS(status);
    }

    static int run(const std::vector<std::string>& arguments) { return finish(start(arguments)); }

    // Every file under a folder, by relative path, with its bytes.
    static std::map<std::string, std::vector<std::uint8_t>> contents(const std::string& folder) {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                // Keys are relative to the folder and use forward slashes, so two trees in
                // different places can be compared key by key.
                assetfiles::readBytes(entry.path().string(),
                                      files[fs::relative(entry.path(), folder).generic_string()]);
            }
        }
        return files;
    }

    static std::map<std::string, std::string> lookupTable(const std::string& tree) {
        std::map<std::string, std::string> table;
        tinyxml2::XMLDocument document;
        const tinyxml2::XMLElement* names = assetfiles::dictValue(
            assetfiles::plistRoot(document, tree + "/fileLookup.plist"), "filenames");
        for (const std::string& key : assetfiles::dictKeys(names)) {
            const tinyxml2::XMLElement* value = assetfiles::dictValue(names, key);
            // The text is copied into strings because the document owning the nodes ends with this
            // function. An entry without text is kept with an empty value, so count() still finds
            // it.
            table[key] = value && value->GetText() ? value->GetText() : "";
        }
        return table;
    }

    static void writeText(const std::string& path, const std::string& text) {
        // An ofstream does not create folders, so missing parents are made first. The temporary
        // stream closes at the end of its statement, before a generator run can read the file.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }

    std::string scratch;
};

// Where a sheet puts a frame; an empty rectangle when the sheet or the frame is missing.
assetfiles::Rect sheetFrame(const std::string& plist, const std::string& name) {
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* frame = assetfiles::dictValue(
        assetfiles::dictValue(assetfiles::plistRoot(document, plist), "frames"), name);
    assetfiles::Rect rect;
    // The null test comes first, so a missing frame is never searched. ADD_FAILURE is used because
    // the ASSERT macros return without a value and cannot stand in a function that gives a result.
    if (frame == nullptr ||
        !assetfiles::parseRect(assetfiles::dictValue(frame, "frame")->GetText(), rect)) {
        ADD_FAILURE() << name << " is not framed in " << plist;
    }
    return rect;
}

TEST_F(GeneratorRun, SameBytesOnEveryRun) {
    std::string first = scratch + "/first", second = scratch + "/second";
    // Both runs are started before either is waited for, so they overlap. One uses the default
    // thread setting and the other three threads, and neither may change a byte.
    pid_t a = start({"--overlay", JELLYRUN_OVERLAY_DIR, first});
    pid_t b = start({"--overlay", JELLYRUN_OVERLAY_DIR, "--threads", "3", second});
    ASSERT_EQ(finish(a), 0);
    ASSERT_EQ(finish(b), 0);

    std::map<std::string, std::vector<std::uint8_t>> one = contents(first);
    std::map<std::string, std::vector<std::uint8_t>> two = contents(second);
    // Without a lower bound, two equally empty trees would pass.
    EXPECT_GT(one.size(), 80u);
    // With equal counts, finding each path of the first tree in the second proves that both hold
    // the same paths.
    ASSERT_EQ(one.size(), two.size());
    for (const auto& file : one) {
        auto other = two.find(file.first);
        ASSERT_NE(other, two.end()) << file.first;
        EXPECT_TRUE(file.second == other->second) << file.first << " differs between runs";
    }
}

TEST_F(GeneratorRun, OverlayFilesWinAndFeedTheLookupTable) {
    std::string overlay = scratch + "/overlay", tree = scratch + "/tree";
    fs::copy(kFixtureOverlay, overlay, fs::copy_options::recursive);
    // An artist's toast background: a small red box.
    std::vector<std::uint8_t> red(10 * 6 * 4);
    // Four bytes per pixel: red and alpha are set and the rest stay 0, giving the opaque red
    // looked for in the sheet below.
    for (std::size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    fs::create_directories(overlay + "/images");
    ASSERT_TRUE(engine::PngWriter::writeFile(overlay + "/images/bg_toast.png", red.data(), 10, 6));
    fs::create_directories(overlay + "/share/Localized_zh/text");
    ASSERT_TRUE(engine::PngWriter::writeFile(overlay + "/share/Localized_zh/text/god.png",
                                             red.data(), 10, 6));
    ASSERT_EQ(run({"--overlay", overlay, tree}), 0);

    std::vector<std::uint8_t> given, shipped;
    ASSERT_TRUE(assetfiles::readBytes(overlay + "/images/bg_toast.png", given));
    ASSERT_TRUE(assetfiles::readBytes(tree + "/images/bg_toast.png", shipped));
    EXPECT_TRUE(given == shipped);
    ASSERT_TRUE(assetfiles::readBytes(tree + "/sounds/bg1.mp3", shipped));
    ASSERT_TRUE(assetfiles::readBytes(overlay + "/sounds/bg1.mp3", given));
    EXPECT_TRUE(given == shipped);
    EXPECT_FALSE(fs::exists(tree + "/README.md"));
    EXPECT_FALSE(fs::exists(tree + "/.editor-state"));

    // Each language's sheet frames the artist's picture too; a worded picture given for one
    // language is framed in that language's sheet only.
    for (const char* language : {"en", "zh"}) {
        std::string folder = tree + "/share/Localized_" + std::string(language);
        assetfiles::Rect rect = sheetFrame(folder + "/ui.plist", "images/bg_toast.png");
        EXPECT_EQ(rect.width, 10) << language;
        EXPECT_EQ(rect.height, 6) << language;
        assetfiles::Picture sheet;
        ASSERT_TRUE(assetfiles::loadPicture(folder + "/ui.png", sheet));
        // Offset 5, 3 is the middle of the 10 x 6 picture, away from its edges and from whatever
        // the sheet holds beside it.
        const std::uint8_t* middle = sheet.at(rect.x + 5, rect.y + 3);
        EXPECT_EQ(middle[0], 255) << language;
        EXPECT_EQ(middle[1], 0) << language;
        EXPECT_EQ(middle[3], 255) << language;

        rect = sheetFrame(folder + "/ui.plist", "text/god.png");
        bool chinese = std::string(language) == "zh";
        // Only the Chinese overlay has its own god.png, so that sheet frames it at 10 x 6 while
        // the English one keeps the generated 480 x 144.
        EXPECT_EQ(rect.width, chinese ? 10 : 480) << language;
        EXPECT_EQ(rect.height, chinese ? 6 : 144) << language;
    }
    EXPECT_FALSE(fs::exists(tree + "/ui.plist")) << "every sheet has its language";

    std::map<std::string, std::string> table = lookupTable(tree);
    // count() is needed to show absence, since operator[] would insert the key. In the lines
    // below, a missing key reads as an empty string and fails the comparison.
    EXPECT_EQ(table.count("sounds/bg1.mp3"), 0u) << "the overlay brings the real file";
    EXPECT_EQ(table["sounds/bubbleStick.mp3"], "sounds/bubbleStick_mp3.wav");
    EXPECT_EQ(table["sounds/bg2.mp3"], "sounds/bg2_custom.wav") << "the overlay's table wins";
    EXPECT_EQ(table["legacy.png"], "images/dialog_panel.png");
    // Layout keys drop the ccb folder and take the .ccbi ending, but keep subfolders such as
    // passmode.
    EXPECT_EQ(table["MainScene.ccbi"], "ccb/MainScene.json");
    EXPECT_EQ(table["passmode/LevelLayer.ccbi"], "ccb/passmode/LevelLayer.json");
}

TEST_F(GeneratorRun, RemovesWhatAnEarlierRunMadeAndThisOneDoesNot) {
    std::string overlay = scratch + "/overlay", tree = scratch + "/tree";
    writeText(overlay + "/extra/notes.txt", "first run only\n");
    writeText(overlay + "/ccb/Old.json", "{}\n");
    ASSERT_EQ(run({"--overlay", overlay, tree}), 0);
    ASSERT_TRUE(fs::exists(tree + "/extra/notes.txt"));
    ASSERT_EQ(lookupTable(tree)["Old.ccbi"], "ccb/Old.json");

    fs::remove(overlay + "/extra/notes.txt");
    fs::remove(overlay + "/ccb/Old.json");
    // Placed in the output tree between the runs. It must survive, so the generator may remove
    // what it made itself but may not simply empty the folder.
    writeText(tree + "/made-by-someone-else.txt", "keep me\n");
    ASSERT_EQ(run({"--overlay", overlay, tree}), 0);
    EXPECT_FALSE(fs::exists(tree + "/extra/notes.txt"));
    EXPECT_FALSE(fs::exists(tree + "/ccb/Old.json"));
    EXPECT_EQ(lookupTable(tree).count("Old.ccbi"), 0u);
    EXPECT_TRUE(fs::exists(tree + "/made-by-someone-else.txt"));
    EXPECT_TRUE(fs::exists(tree + "/syms.plist"));
}

TEST_F(GeneratorRun, ReportsFailureForABrokenOverlayTableOrBadArguments) {
    std::string overlay = scratch + "/overlay";
    // Broken twice over: the dict and plist elements are never closed, and filenames holds a
    // string where a dict belongs.
    writeText(overlay + "/fileLookup.plist", "<plist><dict><key>filenames</key><string>x</string>");
    EXPECT_NE(run({"--overlay", overlay, scratch + "/tree"}), 0);
    // Status 2 is the answer to wrong usage: no output folder, an unknown option, or two output
    // folders. An exact match also rules out the 127 and -1 of a program that did not start or
    // crashed.
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({"--bogus", scratch + "/tree"}), 2);
    EXPECT_EQ(run({scratch + "/a", scratch + "/b"}), 2);
}

}  // namespace
