/*
 * Turns the command line into generator options, runs the asset generator once and prints the
 * outcome with its wall time, exiting with 0 on success, 1 when generation fails and 2 when the
 * arguments are unusable.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/assetgen/AssetGenerator.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: jellyrun-assetgen [--overlay DIR] [--threads N] OUTPUT_DIR\n"
                 "  Generates the game's pictures, sheets, fonts, particles and sounds into\n"
                 "  OUTPUT_DIR, then copies every file under DIR over them.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    assetgen::GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        // A flag given as the last word has no value, so it fails the i + 1 test, falls through to
        // the dash check and ends in the usage text, as a second output folder does.
        if (std::strcmp(argv[i], "--overlay") == 0 && i + 1 < argc) {
            options.overlayDir = argv[++i];
        } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            options.threads = std::atoi(argv[++i]);
        } else if (argv[i][0] == '-' || !options.outputDir.empty()) {
            return usage();
        } else {
            options.outputDir = argv[i];
        }
    }
    if (options.outputDir.empty()) {
        return usage();
    }
    auto start = std::chrono::steady_clock::now();
    bool ok = assetgen::generateAssets(options);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("jellyrun-assetgen: %s in %.2f s\n", ok ? "done" : "FAILED", seconds);
    return ok ? 0 : 1;
}
