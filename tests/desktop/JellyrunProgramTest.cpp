/*
 * Starts the real program through the shell and checks what a caller can observe: exit status,
 * error text, screenshots, traces, recordings and the bridge log. The tests hold the program to
 * three statuses: 2 for a refused command line, 1 for a recording or folder it cannot use, and 0
 * for a completed run. Files pass between test and program through the scratch folder, and
 * `errors` is reloaded after each run, so it has to be read before the next one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/sdl/SdlImageCodec.h"
#include "engine/session/InputRecording.h"

#include "../engine/files/ScratchFolder.h"

namespace {

// The replay test below relies on this recording having 90 frames and 14 events, so a change to
// the file has to be matched there.
const std::string kReplay = JELLYRUN_TEST_FIXTURES "/render/replays/taps.rec";

// A file that cannot be opened reads as empty without any error, so the checks that follow have to
// notice it.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs the real program with `arguments` (a data folder inside the scratch folder unless given)
// and answers its exit status; its standard error lands in `errors`.
class JellyrunProgramTest : public ::testing::Test {
protected:
    // A run killed after 120 seconds ends with none of the statuses 0, 1 or 2, so it cannot pass
    // for an expected result.
    int run(const std::string& arguments) {
        // A program that hangs fails its test instead of stalling the suite.
        std::string command =
            "timeout -s KILL 120 " + std::string(JELLYRUN_PROGRAM) + " " + arguments;
        // Looks for the text anywhere in the arguments. Runs that name no folder share one within
        // the same test.
        if (arguments.find("--data") == std::string::npos) {
            command += " --data " + scratch.file("data");
        }
        command += " >" + scratch.file("out.txt") + " 2>" + scratch.file("err.txt");
        int status = std::system(command.c_str());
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

    ScratchFolder scratch;
    std::string errors;
};

TEST_F(JellyrunProgramTest, BadFlagsPrintUsageAndFail) {
    // Covers unknown flags, missing or malformed values, stray words, numbers out of range and
    // flags that do not go together. The limits are the ones the help text gives: 100000001 is one
    // frame too many, 0 one too few, and 99999999999 lies above the largest seed, 4294967295.
    const char* bad[] = {
        "--bogus",
        "--window",
        "--window 1080",
        "--window 0x100",
        "--window 10x-5",
        "--notch maybe",
        "--lang fr",
        "--frames -1",
        "--frames many",
        "--seed 99999999999",
        "--record",
        "--headless extra",
        "--headless --frames 0",
        "--frames 100000001",
        "--seed -1",
        "--renderer",
        "--renderer vulkan",
        "--headless --renderer gpu",
    };
    for (const char* arguments : bad) {
        EXPECT_EQ(run(arguments), 2) << arguments;
        // The usage text shows that the program itself refused the line, since a shell can also
        // end with 2.
        EXPECT_NE(errors.find("usage: jellyrun"), std::string::npos) << arguments;
    }
    // Help that was asked for succeeds and goes to standard output, unlike the usage text above,
    // which is looked for in standard error.
    EXPECT_EQ(run("--help"), 0);
    // What each count accepts.
    std::string help = readFile(scratch.file("out.txt"));
    EXPECT_NE(help.find("--frames N            stop after N frames, 1 to 100000000"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("--seed N              fixed random seed, 0 to 4294967295"),
              std::string::npos)
        << help;
}

TEST_F(JellyrunProgramTest, HeadlessScreenshotHasTheFrameSize) {
    std::string shot = scratch.file("shot.png");
    // Unequal sides, so a picture with width and height swapped would fail.
    ASSERT_EQ(run("--headless --window 360x640 --frames 3 --screenshot " + shot), 0) << errors;
    engine::Image image = picture(shot);
    EXPECT_EQ(image.getWidth(), 360);
    EXPECT_EQ(image.getHeight(), 640);
    // An opaque frame, as the window shows it.
    EXPECT_EQ(image.getPixels()[3], 255);
}

TEST_F(JellyrunProgramTest, ReplayingARecordingTwiceGivesTheSameRunAndPicture) {
    for (const char* name : {"a", "b"}) {
        // Each run has its own data folder; otherwise the second could start from what the first
        // had saved, and the traces might differ.
        std::string folder = scratch.file(name);
        ASSERT_EQ(run(std::string("--headless --window 540x960 --replay ") + kReplay + " --data " +
                      folder + " --trace " + folder + ".trace --screenshot " + folder +
                      ".png --record " + folder + ".rec"),
                  0)
            << errors;
    }
    std::string trace = readFile(scratch.file("a.trace"));
    EXPECT_EQ(trace, readFile(scratch.file("b.trace")));
    // One digest per frame of the recording.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 90);
    EXPECT_EQ(readFile(scratch.file("a.png")), readFile(scratch.file("b.png")));

    // Recording a replay keeps the recording's clock, seed, frames and every event.
    engine::InputRecording original, again;
    ASSERT_TRUE(original.load(kReplay));
    ASSERT_TRUE(again.load(scratch.file("a.rec")));
    EXPECT_EQ(again.getClock(), original.getClock());
    EXPECT_EQ(again.getSeed(), original.getSeed());
    EXPECT_EQ(again.getFrames(), original.getFrames());
    EXPECT_EQ(again.getEvents(), original.getEvents());
    // Both recordings went through the same loader, so a field lost in each would still compare
    // equal. The fixed values below catch that, and the assertion keeps index 13 within bounds.
    ASSERT_EQ(original.getEvents().size(), 14u);
    EXPECT_EQ(original.getEvents()[5].point, engine::Vec2(120.5f, 110.25f));
    // The two escaped bytes are one accented letter in UTF-8, so text beyond ASCII has to survive
    // loading.
    EXPECT_EQ(original.getEvents()[9].text, "caf\xc3\xa9");
    EXPECT_EQ(original.getEvents()[12].kind, engine::InputEvent::Kind::MouseMoved);
    EXPECT_EQ(original.getEvents()[12].point, engine::Vec2(150.5f, 200.25f));
    EXPECT_EQ(original.getEvents()[13].kind, engine::InputEvent::Kind::MouseLeft);
}

TEST_F(JellyrunProgramTest, GoingToTheBackgroundAndBackTalksToTheJavaSide) {
    std::string log = scratch.file("bridge.log");
    // No flag asks for a trip to the background, so it has to come from the events in the
    // recording.
    ASSERT_EQ(run("--headless --replay " + kReplay + " --bridge-log " + log), 0) << errors;
    // Coming back to the screen cancels the lives reminder on the Java side.
    EXPECT_NE(readFile(log).find("canncelAllAlarm"), std::string::npos) << readFile(log);
}

TEST_F(JellyrunProgramTest, UnreadableRecordingsAndFoldersFailClearly) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(scratch.file("broken.rec")) << "jellyrun-input 1\nclock 5\n12 jump 1 2\n";
    EXPECT_EQ(run("--headless --replay " + scratch.file("broken.rec")), 1);
    EXPECT_NE(errors.find("line 3"), std::string::npos) << errors;
    EXPECT_EQ(run("--headless --replay " + scratch.file("missing.rec")), 1);
    // No frames would be a run without end.
    std::ofstream(scratch.file("endless.rec")) << "jellyrun-input 1\nclock 5\nseed 1\nframes 0\n";
    EXPECT_EQ(run("--headless --replay " + scratch.file("endless.rec")), 1);
    // The zero frame count stands on the fourth line of the file.
    EXPECT_NE(errors.find("line 4"), std::string::npos) << errors;
    std::ofstream(scratch.file("plainfile")) << "x";
    EXPECT_EQ(run("--headless --data " + scratch.file("plainfile")), 1);
    EXPECT_NE(errors.find("data folder"), std::string::npos) << errors;
}

// A tree that cannot start the game names the folder or file at fault and fails, rather than
// opening a black window and ending well.
TEST_F(JellyrunProgramTest, AResourceTreeThatCannotStartTheGameSaysWhatIsWrong) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        // A function, so that each folder is made only when the loop reaches its case, not while
        // the table is being filled.
        std::function<std::string()> make;  // answers the folder
        std::string named;                  // a piece of the error
    };
    const Case cases[] = {
        {"missing folder", [&] { return scratch.file("none"); }, scratch.file("none")},
        {"empty folder",
         [&] {
             fs::create_directory(scratch.file("empty"));
             return scratch.file("empty");
         },
         "is empty"},
        {"damaged first scene",
         [&] {
             fs::create_directories(scratch.file("broken/ccb"));
             fs::copy_file(std::string(JELLYRUN_RESOURCE_DIR) + "/fileLookup.plist",
                           scratch.file("broken/fileLookup.plist"));
             // Neither the array nor the object is closed, so this is not valid JSON. The error is
             // expected to name MainScene.ccbi, although the damaged file is MainScene.json.
             std::ofstream(scratch.file("broken/ccb/MainScene.json")) << "{ \"root\": [";
             return scratch.file("broken");
         },
         "MainScene.ccbi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame limit ends the run even if the game should start after all.
        EXPECT_EQ(run("--headless --frames 2 --resources " + c.make()), 1);
        EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
    }
}

}  // namespace
