// `jellyrun-classicbot`: plays the classic mode headless with a simple bot (always the largest
// group) and reports each stage, or renders pictures of the classic screens.
//
//     jellyrun-classicbot [--stages N] [--seed S] [--resources DIR]
//     jellyrun-classicbot --screens DIR [--window WxH] [--resources DIR]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ClassicBot.h"
#include "ClassicScreens.h"
#include "harness/ClassicRun.h"
#include "harness/HeadlessGame.h"
#include "harness/SceneDriver.h"

namespace {

const char* const kUsage =
    "usage: jellyrun-classicbot [--stages N] [--seed S] [--resources DIR]\n"
    "       jellyrun-classicbot --screens DIR [--window WxH] [--seed S] [--resources DIR]\n"
    "  --stages N      stages to play (default 20)\n"
    "  --seed S        seed of the gem colours (default 1)\n"
    "  --screens DIR   write PNG pictures of the classic screens into DIR instead\n"
    "  --window WxH    frame size in pixels (default 640x960)\n"
    "  --resources DIR the resource tree (default the build's)\n";

// The whole text must be a number: "12" passes, while "12x" stops at the x and "" is refused by
// the first test. The out value is written even on failure, so use it only after true.
bool readNumber(const char* text, unsigned long& out) {
    char* end = nullptr;
    out = std::strtoul(text, &end, 10);
    return text[0] != '\0' && *end == '\0';
}

// Lets the bot play, prints one row for each stage and then the averages. Answers the process exit
// code: 1 when no stage ended within the bot's frame limit, otherwise 0.
int playStages(harness::SceneDriver& driver, int stages) {
    harness::startClassic(driver, true);
    ClassicBot bot(driver);
    const auto results = bot.play(stages);
    long total = 0;
    double seconds = 0;
    std::uint64_t frames = 0;
    int cleared = 0;
    std::printf("stage  verdict  points  frames  ms\n");
    for (const ClassicBot::StageResult& result : results) {
        // Stages are counted from 0 inside the game and shown from 1; seconds become milliseconds.
        std::printf("%5d  %-7s  %6d  %6llu  %.1f\n", result.stage + 1,
                    result.cleared ? "cleared" : "lost", result.points,
                    static_cast<unsigned long long>(result.frames), result.seconds * 1000);
        total += result.points;
        seconds += result.seconds;
        frames += result.frames;
        cleared += result.cleared ? 1 : 0;
    }
    // Leaves before the averages, which would divide by zero and read the median from an empty
    // list.
    if (results.empty()) {
        std::fprintf(stderr, "jellyrun-classicbot: no stage ended\n");
        return 1;
    }
    // The times are copied out because sorting the results themselves would lose their playing
    // order.
    std::vector<double> times;
    times.reserve(results.size());
    for (const ClassicBot::StageResult& result : results) {
        times.push_back(result.seconds);
    }
    std::sort(times.begin(), times.end());
    // A double, so the divisions below keep their fractions. With 20 stages and 36000 frames,
    // frames / n is 1800, and dividing by 60 frames a second gives 30 s of play a stage.
    const double n = static_cast<double>(results.size());
    std::printf(
        "%zu stages, %d cleared: %.0f points a stage, %.1f s of play a stage, run in "
        "%.1f ms (median %.1f ms; the first stage loads the pictures)\n",
        results.size(), cleared, total / n, frames / n / 60.0, seconds / n * 1000,
        times[times.size() / 2] * 1000);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    harness::HeadlessGame::Options options;
    options.resources = JELLYRUN_RESOURCE_DIR;
    options.seed = 1;
    // The --window branch below scans straight into these two, which is why its body is empty. A
    // scan that fails halfway may change the width, but the program then exits without using it.
    int frameWidth = 640;
    int frameHeight = 960;
    int stages = 20;
    std::string screens;
    // Every flag takes one value: the loop steps over both.
    for (int i = 1; i < argc; i += 2) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        unsigned long number = 0;
        // The value is checked inside the condition, so a bad one falls through to the error
        // branch at the end. A stage count of 0 is refused, while a seed of 0 is accepted.
        if (arg == "--stages" && hasValue && readNumber(argv[i + 1], number) && number > 0) {
            stages = static_cast<int>(number);
        } else if (arg == "--seed" && hasValue && readNumber(argv[i + 1], number)) {
            options.seed = static_cast<std::uint32_t>(number);
        } else if (arg == "--resources" && hasValue) {
            options.resources = argv[i + 1];
        } else if (arg == "--screens" && hasValue) {
            screens = argv[i + 1];
        } else if (arg == "--window" && hasValue &&
                   std::sscanf(argv[i + 1], "%dx%d", &frameWidth, &frameHeight) == 2 &&
                   frameWidth > 0 && frameHeight > 0) {
        } else {
            // Asking for help is no error: the text goes to stdout with exit code 0. Anything else
            // is named first, and the usage goes to stderr with code 2.
            if (arg != "--help") {
                std::fprintf(stderr, "jellyrun-classicbot: bad argument '%s'\n", arg.c_str());
            }
            std::fputs(kUsage, arg == "--help" ? stdout : stderr);
            return arg == "--help" ? 0 : 2;
        }
    }
    harness::SceneDriver driver;
    harness::HeadlessGame game(options);
    // The order matters: launch is tried only on a game that reported itself ready.
    if (!game.isReady() || !game.launch(engine::Size(static_cast<float>(frameWidth),
                                                     static_cast<float>(frameHeight)))) {
        return 1;
    }
    // Pictures take precedence, so a --stages value given along with --screens has no effect.
    if (!screens.empty()) {
        return ClassicScreens::renderAll(game, driver, screens) ? 0 : 1;
    }
    return playStages(driver, stages);
}
