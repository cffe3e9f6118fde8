#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/assetgen/AssetGenerator.h"

// The whole resource tree, generated as the build does it, on a given number of threads. The
// build's goal is under 20 s on two cores.
static void BM_GenerateAllAssets(benchmark::State& state) {
    char pattern[] = "/tmp/jellyrun-bench-assets-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    assetgen::GeneratorOptions options;
    options.outputDir = std::string(pattern) + "/tree";
    options.threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!assetgen::generateAssets(options)) {
            state.SkipWithError("generation failed");
            break;
        }
    }
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_GenerateAllAssets)->Arg(1)->Arg(2)->Iterations(2)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
