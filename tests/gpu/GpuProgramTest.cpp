// `jellyrun` choosing its renderer, run for real on Xvfb: the GPU by default in a window,
// software by name or when no GL context can be made, headless always software.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/Image.h"
#include "engine/sdl/SdlImageCodec.h"
#include "harness/RenderParity.h"

#include "../engine/files/ScratchFolder.h"

namespace {

const std::string kReplay = JELLYRUN_TEST_FIXTURES "/render/replays/taps.rec";
const std::string kSoftwareLine = "jellyrun: drawing in software: ";

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

class GpuProgramTest : public ::testing::Test {
protected:
    // The recorded taps in a run named `name` (its own data folder, trace and screenshot), with
    // `environment` before the program and `flags` after it; answers the exit status.
    int replay(const std::string& name, const std::string& flags,
               const std::string& environment = "") {
        std::string out = scratch.file(name);
        std::string command =
            environment + " timeout -s KILL 120 " JELLYRUN_PROGRAM " --window 540x960 --replay " +
            kReplay + " --data " + out + " --trace " + out + ".trace --screenshot " + out +
            ".png " + flags + " >" + out + ".out 2>" + out + ".err";
        int status = std::system(command.c_str());
        printed = readFile(out + ".out") + readFile(out + ".err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    engine::Image picture(const std::string& name) {
        engine::sdl::installImageCodec();
        std::string bytes = readFile(scratch.file(name) + ".png");
        engine::Image image;
        image.initWithData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), name);
        return image;
    }
    // The libraries a run loaded, from the dynamic linker's own log.
    std::string librariesOf(const std::string& name) {
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
            if (entry.path().filename().string().rfind(name + ".linker", 0) == 0) {
                all += readFile(entry.path().string());
            }
        }
        return all;
    }

    ScratchFolder scratch;
    std::string printed;  // the last run's output and errors
};

TEST_F(GpuProgramTest, TheWindowDrawsOnTheGpuTheRunHeadlessDrawsInSoftware) {
    ASSERT_EQ(replay("headless", "--headless"), 0) << printed;
    ASSERT_EQ(replay("window", ""), 0) << printed;
    EXPECT_EQ(count(printed, kSoftwareLine), 0u) << printed;
    EXPECT_EQ(readFile(scratch.file("window.trace")), readFile(scratch.file("headless.trace")));
    harness::PictureDifference d =
        harness::comparePictures(picture("headless"), picture("window"), 0);
    ASSERT_TRUE(d.sameSize);
    EXPECT_LE(d.largest, harness::RenderParity::kTolerance) << "at (" << d.x << ", " << d.y << ")";
    EXPECT_GT(d.largest, 0) << "the window's picture is the software one";
}

TEST_F(GpuProgramTest, WithoutAGlContextTheWindowDrawsInSoftwareAndSaysWhyOnce) {
    ASSERT_EQ(replay("headless", "--headless"), 0) << printed;
    ASSERT_EQ(replay("window", "",
                     "SDL_OPENGL_LIBRARY=/nonexistent/libGL.so "
                     "SDL_VIDEO_GL_DRIVER=/nonexistent/libGL.so "
                     "SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so"),
              0)
        << printed;
    EXPECT_EQ(count(printed, kSoftwareLine), 1u) << printed;
    EXPECT_TRUE(readFile(scratch.file("window.png")) == readFile(scratch.file("headless.png")))
        << "the window's picture is not the software renderer's";
}

TEST_F(GpuProgramTest, DrawingInSoftwareByNameLoadsNoGlLibrary) {
    auto linkerLog = [&](const std::string& name) {
        return "LD_DEBUG=files LD_DEBUG_OUTPUT=" + scratch.file(name + ".linker");
    };
    ASSERT_EQ(replay("software", "--renderer software", linkerLog("software")), 0) << printed;
    ASSERT_EQ(replay("gpu", "--renderer gpu", linkerLog("gpu")), 0) << printed;
    EXPECT_EQ(count(printed, kSoftwareLine), 0u) << printed;
    std::string software = librariesOf("software"), gpu = librariesOf("gpu");
    // The GPU's run shows the log names the GL libraries, so an empty log cannot pass.
    const char* glLibraries[] = {"libGL.so", "libGLX", "libEGL", "libGLESv2"};
    bool gpuLoadedGl = false;
    for (const char* library : glLibraries) {
        gpuLoadedGl = gpuLoadedGl || gpu.find(library) != std::string::npos;
        EXPECT_EQ(software.find(library), std::string::npos) << library;
    }
    EXPECT_TRUE(gpuLoadedGl);
    EXPECT_NE(software.find("libSDL2-2.0.so"), std::string::npos);
}

}  // namespace
