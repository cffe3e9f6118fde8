#include "tools/levelbot/WorkerPool.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "harness/HeadlessGame.h"
#include "harness/SceneDriver.h"
#include "tools/levelbot/BotRandom.h"
#include "tools/levelbot/HeapInUse.h"

namespace levelbot {

namespace {

// Laid out in memory shared by the workers: the counter of handed-out plays, then the results.
struct Shared {
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> rounds{0};
};

// One worker: its own game, then plays until the counter runs past the requests (or, looping,
// until the time is up). Answers false when its game would not start.
bool work(const std::vector<PlayRequest>& requests, const PoolOptions& options, Shared& shared,
          PlayResult* results) {
    harness::SceneDriver driver;
    harness::HeadlessGame game(harness::HeadlessGame::Options{options.resources, options.gameSeed});
    if (!game.isReady() || !game.launch()) {
        return false;
    }
    BotRandom random;
    LevelBot bot(driver, random);
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t count = requests.size();
    for (;;) {
        const std::uint64_t index = shared.next.fetch_add(1);
        PlayRequest request = requests[index % count];
        if (index >= count) {
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (options.loopSeconds <= 0 || elapsed > options.loopSeconds) {
                return true;
            }
            // Later rounds play new games of the same levels.
            request.play += static_cast<int>(index / count) * 10000;
            if (index % count == 0) {
                // Between plays, where a round leaves nothing behind, so a soak sees growth.
                const unsigned long long round = index / count + 1;
                std::fprintf(stderr, "jellyrun-levelbot: round %llu begins, heap in use %zu kB\n",
                             round, heapInUse() / 1024);
            }
        }
        game.forgetRecords();
        PlayResult result = bot.play(request);
        if (index < count) {
            results[index] = result;
        } else {
            shared.rounds.store(index / count);
        }
    }
}

}  // namespace

std::vector<PlayResult> runPlays(const std::vector<PlayRequest>& requests,
                                 const PoolOptions& options) {
    std::vector<PlayResult> answer(requests.size());
    if (requests.empty()) {
        return answer;
    }
    const std::size_t bytes = sizeof(Shared) + sizeof(PlayResult) * requests.size();
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        std::perror("jellyrun-levelbot: mmap");
        return answer;
    }
    auto* shared = new (memory) Shared();
    auto* results = new (static_cast<char*>(memory) + sizeof(Shared)) PlayResult[requests.size()];
    if (options.workers <= 1) {
        work(requests, options, *shared, results);
    } else {
        std::vector<pid_t> workers;
        for (int w = 0; w < options.workers; ++w) {
            const pid_t pid = fork();
            if (pid == 0) {
                const bool worked = work(requests, options, *shared, results);
#if defined(__SANITIZE_ADDRESS__)
                // A worker leaves without the exit handlers, so it checks for leaks itself.
                __lsan_do_leak_check();
#endif
                _exit(worked ? 0 : 1);
            }
            if (pid < 0) {
                std::perror("jellyrun-levelbot: fork");
                break;
            }
            workers.push_back(pid);
        }
        for (pid_t pid : workers) {
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "jellyrun-levelbot: worker %d ended badly (status %d)\n",
                             static_cast<int>(pid), status);
            }
        }
    }
    for (std::size_t i = 0; i < requests.size(); ++i) {
        answer[i] = results[i];
    }
    if (shared->rounds.load() > 0) {
        const unsigned long long rounds = shared->rounds.load();
        std::fprintf(stderr, "jellyrun-levelbot: played %llu rounds\n", rounds + 1);
    }
    munmap(memory, bytes);
    return answer;
}

}  // namespace levelbot
