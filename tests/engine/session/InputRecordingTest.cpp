/*
 * Feeds recordings written as text to InputRecording::load and checks what it takes. Texts from a
 * table must be refused with an error on stderr that names the file and the place, numbers at the
 * ends of their ranges must load and come back unchanged, and a path that is no regular file must
 * be refused in bounded time. The expected line numbers depend on how the texts are put together,
 * so the header, the table and those numbers have to change together.
 */
#include "engine/session/InputRecording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "../files/ScratchFolder.h"
#include "support/FinishesWithin.h"

namespace {

using engine::InputRecording;

const std::string kHeader = "jellyrun-input 1\nclock 1700000000.5\nseed 7\n";

struct BadRecording {
    const char* name;
    std::string text;
    const char* logged;  // a piece of the error line
};

// Numbers that would wrap round, never end a run, never deliver an event or convert out of
// range; each is refused with the line that holds it.
const BadRecording kBadRecordings[] = {
    {"negative frame count", kHeader + "frames -1\n", "line 4"},
    {"no frames at all", kHeader + "frames 0\n", "line 4"},
    {"frame count past 64 bits", kHeader + "frames 18446744073709551617\n", "line 4"},
    {"frame count past the limit", kHeader + "frames 100000001\n", "line 4"},
    {"frame count with junk", kHeader + "frames 10x\n", "line 4"},
    {"frame count twice", kHeader + "frames 10 20\n", "line 4"},
    {"negative seed", "jellyrun-input 1\nseed -1\nframes 5\n", "line 2"},
    {"seed past 32 bits", "jellyrun-input 1\nseed 4294967296\nframes 5\n", "line 2"},
    {"clock not a number", "jellyrun-input 1\nclock nan\nframes 5\n", "line 2"},
    {"clock infinite", "jellyrun-input 1\nclock inf\nframes 5\n", "line 2"},
    {"clock before 1970", "jellyrun-input 1\nclock -5\nframes 5\n", "line 2"},
    {"clock past 32-bit times", "jellyrun-input 1\nclock 1e300\nframes 5\n", "line 2"},
    {"negative event frame", kHeader + "frames 90\n-3 began 0 10 10\n", "line 5"},
    {"event frame past 64 bits", kHeader + "frames 90\n99999999999999999999 began 0 1 1\n",
     "line 5"},
    {"event after the last frame", kHeader + "frames 90\n10 began 0 1 1\n90 ended 0 1 1\n",
     "line 6"},
    {"event after the last frame, frames given later",
     "jellyrun-input 1\n500 back down\nframes 90\n", "line 2"},
    {"events out of order", kHeader + "frames 90\n20 began 0 1 1\n10 ended 0 1 1\n", "line 6"},
    {"touch at no point", kHeader + "frames 90\n1 began 0 nan 5\n", "line 5"},
    {"touch far beyond any screen", kHeader + "frames 90\n1 began 0 1e39 5\n", "line 5"},
    {"negative touch id", kHeader + "frames 90\n1 began -1 5 5\n", "line 5"},
    {"touch id past int", kHeader + "frames 90\n1 began 4294967296 5 5\n", "line 5"},
    {"touch with a word too many", kHeader + "frames 90\n1 began 0 5 5 5\n", "line 5"},
    {"key with a word too many", kHeader + "frames 90\n1 back down now\n", "line 5"},
    {"no frames line", kHeader + "10 began 0 1 1\n", "no 'frames' line"},
};

TEST(InputRecordingTest, OutOfRangeNumbersAreRefusedNamingTheLine) {
    for (const BadRecording& c : kBadRecordings) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        std::string path = scratch.file("run.rec");
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before load opens it.
        std::ofstream(path) << c.text;
        InputRecording recording;
        // A capture has to be ended before the next round starts another, so the check in between
        // is an EXPECT, which carries on after a failure.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(recording.load(path));
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(path), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.logged), std::string::npos) << errors;
    }
}

TEST(InputRecordingTest, NumbersAtTheEndsOfTheirRangesLoad) {
    ScratchFolder scratch;
    std::string path = scratch.file("run.rec");
    // Frames count from 0, so with 100000000 of them the last one an event may name is 99999999.
    // The seed is 2^32 - 1 and the touch id 2^31 - 1.
    std::ofstream(path) << "jellyrun-input 1\nclock 0\nseed 4294967295\nframes 100000000\n"
                           "0 began 2147483647 -100000 100000\n99999999 ended 2147483647 0.5 1\n";
    InputRecording recording;
    ASSERT_TRUE(recording.load(path));
    EXPECT_EQ(recording.getClock(), 0.0);
    EXPECT_EQ(recording.getSeed(), 4294967295u);
    EXPECT_EQ(recording.getFrames(), InputRecording::kMaxFrames);
    ASSERT_EQ(recording.getEvents().size(), 2u);
    EXPECT_EQ(recording.getEvents()[0].touchId, 2147483647);
    EXPECT_EQ(recording.getEvents()[0].point.x, -100000.0f);
    EXPECT_EQ(recording.getEvents()[1].frame, InputRecording::kMaxFrames - 1);
}

TEST(InputRecordingTest, AReplayThatIsNoFileIsRefusedWithoutHanging) {
    ScratchFolder scratch;
    std::string pipe = scratch.file("run.rec");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe that has no writer blocks, and /dev/zero never comes to an end, so a loader
    // that simply opened and read to the end would hang on either.
    for (const std::string& path : {pipe, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(testsupport::finishesWithin(10, [&] {
            InputRecording recording;
            return !recording.load(path);
        }));
    }
}

}  // namespace
