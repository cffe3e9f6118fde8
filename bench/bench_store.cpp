#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/UserDefault.h"

namespace {

constexpr int kKeys = 1000;

// The real store on a file in a fresh folder under $TMPDIR (or /tmp), removed afterwards; point
// TMPDIR at a disk-backed folder to include the cost of the disk's syncs.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/jellyrun-bench-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        folder = mkdtemp(buffer.data()) ? buffer.data() : ".";
        engine::UserDefault::getInstance().openFile(folder + "/bench.sqlite");
    }
    ~ScratchStore() {
        engine::UserDefault::getInstance().shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

private:
    std::string folder;
};

// Keys as the level records format them.
std::vector<std::string> scoreKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "score%d", i);
        keys.emplace_back(key);
    }
    return keys;
}

// One iteration is 1,000 writes each followed by a read of the same key; the goal is under 1 ms.
void BM_ThousandSetGetPairs(benchmark::State& state) {
    ScratchStore scratch;
    engine::UserDefault& store = engine::UserDefault::getInstance();
    const std::vector<std::string> keys = scoreKeys();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kKeys; ++i) {
            store.setIntegerForKey(keys[i].c_str(), i + round);
            benchmark::DoNotOptimize(store.getIntegerForKey(keys[i].c_str()));
        }
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_ThousandSetGetPairs)->Unit(benchmark::kMicrosecond);

// One flush committing 1,000 changed keys in a single transaction.
void BM_FlushThousandChangedKeys(benchmark::State& state) {
    ScratchStore scratch;
    engine::UserDefault& store = engine::UserDefault::getInstance();
    const std::vector<std::string> keys = scoreKeys();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < kKeys; ++i) {
            store.setIntegerForKey(keys[i].c_str(), i + round);
        }
        state.ResumeTiming();
        store.flush();
    }
    if (store.hasUnflushedWrites()) {
        state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_FlushThousandChangedKeys)->Unit(benchmark::kMillisecond);

// One read on a thread of its own while another thread keeps writing the same key and flushes
// after every 100 writes, as the Java side reads beside the engine thread; the goal is well
// under 50 us, the disk's syncs included.
void BM_ReadBesideAWritingAndFlushingThread(benchmark::State& state) {
    ScratchStore scratch;
    engine::UserDefault& store = engine::UserDefault::getInstance();
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        for (int level = 0; writing; ++level) {
            store.setIntegerForKey("classic_ml", level);
            if (level % 100 == 0) {
                store.flush();
            }
        }
    });
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getIntegerForKey("classic_ml"));
    }
    writing = false;
    writer.join();
}
BENCHMARK(BM_ReadBesideAWritingAndFlushingThread)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
