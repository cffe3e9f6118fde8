// `jellyrun-killtrial`: ends a saving run of the game by SIGKILL, over and over, and checks
// that every reopened store holds a state the run committed, never a torn one or garbage.
//
//     jellyrun-killtrial [--trials N] [--stages N] [--seed S]
//
// A first, uninterrupted run counts the store's writes (every write, sync, truncation and
// removal of its file and journal) and copies the file after each commit. Then half the
// trials (or every write, when the run has fewer) kill a run just before one chosen write and
// expect exactly the state of the last commit completed before it; the rest kill a run at a
// random moment of its length and expect one of the committed states. Exit status 0 when every
// trial passed.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CountingVfs.h"
#include "SavingRun.h"
#include "engine/store/KeyValueFile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Entries = engine::KeyValueFile::Entries;

struct Settings {
    int trials = 1000;
    int stages = 2;
    std::uint32_t seed = 1;
};

struct Reference {
    std::uint64_t ops = 0;
    std::vector<std::uint64_t> commitOps;  // the op that completed each commit
    std::vector<Entries> states;           // [0] before any commit, then after each
    double seconds = 0;
};

// Runs the saving run in a child under the counting layer; answers its wait status.
int runChild(const std::string& storePath, const killtrial::VfsPlan& plan, const Settings& settings,
             int reportFd) {
    if (!killtrial::installCountingVfs(plan)) {
        _exit(3);
    }
    int status = playSavingRun(storePath, settings.stages, settings.seed);
    std::vector<std::uint64_t> figures{killtrial::countedOps()};
    figures.insert(figures.end(), killtrial::commitOps().begin(), killtrial::commitOps().end());
    const auto bytes = static_cast<ssize_t>(figures.size() * sizeof figures[0]);
    if (reportFd >= 0 &&
        write(reportFd, figures.data(), static_cast<std::size_t>(bytes)) != bytes) {
        status = 4;
    }
    _exit(status);
}

// What the store makes of the file now, through its own open; `setAside` when it found it
// unusable or damaged.
Entries reopen(const std::string& path, bool& setAside) {
    Entries entries;
    engine::KeyValueFile::open(path, entries);
    setAside = false;
    for (const auto& item : fs::directory_iterator(fs::path(path).parent_path())) {
        setAside =
            setAside || item.path().filename().string().find(".corrupt-") != std::string::npos;
    }
    return entries;
}

std::string freshFolder() {
    std::string pattern = (fs::temp_directory_path() / "jellyrun-killtrial-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : "";
}

bool measureReference(const Settings& settings, Reference& reference) {
    const std::string folder = freshFolder();
    const std::string store = folder + "/jellyrun.sqlite";
    fs::create_directory(folder + "/commits");
    int pipeFds[2];
    if (folder.empty() || pipe(pipeFds) != 0) {
        return false;
    }
    auto start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        runChild(store, {store, 0, folder + "/commits"}, settings, pipeFds[1]);
    }
    close(pipeFds[1]);
    std::vector<std::uint64_t> figures;
    std::uint64_t figure = 0;
    while (read(pipeFds[0], &figure, sizeof figure) == sizeof figure) {
        figures.push_back(figure);
    }
    bool reported = !figures.empty();
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    reference.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "jellyrun-killtrial: the uninterrupted run failed (status %d)\n",
                     status);
        return false;
    }
    reference.ops = figures[0];
    reference.commitOps.assign(figures.begin() + 1, figures.end());
    reference.states.push_back(Entries());
    for (std::size_t n = 1; n <= reference.commitOps.size(); ++n) {
        bool setAside = false;
        reference.states.push_back(
            reopen(folder + "/commits/commit-" + std::to_string(n) + ".sqlite", setAside));
    }
    fs::remove_all(folder);
    return true;
}

struct Outcome {
    bool killed = false;  // by SIGKILL, as planned
    bool setAside = false;
    Entries entries;
    // Whether the entries are one of the committed states (several may be alike).
    bool isCommitted(const Reference& reference) const {
        return std::find(reference.states.begin(), reference.states.end(), entries) !=
               reference.states.end();
    }
};

// Kills one saving run, before op `killBeforeOp` (when not 0) or after `delay`.
Outcome killOnce(const Settings& settings, std::uint64_t killBeforeOp,
                 std::chrono::microseconds delay) {
    const std::string folder = freshFolder();
    const std::string store = folder + "/jellyrun.sqlite";
    pid_t child = fork();
    if (child == 0) {
        runChild(store, {store, killBeforeOp, ""}, settings, -1);
    }
    if (killBeforeOp == 0) {
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome;
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    outcome.entries = reopen(store, outcome.setAside);
    fs::remove_all(folder);
    return outcome;
}

// The state a kill before `op` must leave: the last commit completed by an earlier op.
int expectedState(const Reference& reference, std::uint64_t op) {
    int state = 0;
    for (std::size_t i = 0; i < reference.commitOps.size(); ++i) {
        state = reference.commitOps[i] < op ? static_cast<int>(i) + 1 : state;
    }
    return state;
}

bool parse(int argc, char** argv, Settings& settings) {
    for (int i = 1; i + 1 < argc; i += 2) {
        long value = std::strtol(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--trials") == 0 && value >= 2 && value <= 1000000) {
            settings.trials = static_cast<int>(value);
        } else if (std::strcmp(argv[i], "--stages") == 0 && value >= 1 && value <= 100) {
            settings.stages = static_cast<int>(value);
        } else if (std::strcmp(argv[i], "--seed") == 0 && value >= 0) {
            settings.seed = static_cast<std::uint32_t>(value);
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::fprintf(stderr, "usage: jellyrun-killtrial [--trials N] [--stages N] [--seed S]\n");
        return 2;
    }
    Reference reference;
    if (!measureReference(settings, reference)) {
        return 1;
    }
    std::printf("uninterrupted run: %.2f s, %llu store writes, %zu commits\n", reference.seconds,
                static_cast<unsigned long long>(reference.ops), reference.commitOps.size());

    // Kill points: every write when there are few enough, else evenly spread over the run.
    const std::uint64_t writeTrials =
        std::min<std::uint64_t>(reference.ops, static_cast<std::uint64_t>(settings.trials / 2));
    const int randomTrials = settings.trials - static_cast<int>(writeTrials);
    std::mt19937 random(settings.seed);
    std::uniform_int_distribution<long long> moment(
        0, static_cast<long long>(reference.seconds * 1e6));
    int failures = 0;
    int setAside = 0;
    int garbage = 0;
    int wrongState = 0;
    int notKilled = 0;
    std::vector<Entries> found;  // the distinct states the kills left
    auto tally = [&](const Outcome& outcome) {
        setAside += outcome.setAside ? 1 : 0;
        garbage += outcome.isCommitted(reference) ? 0 : 1;
        if (std::find(found.begin(), found.end(), outcome.entries) == found.end()) {
            found.push_back(outcome.entries);
        }
    };
    auto start = Clock::now();
    for (std::uint64_t n = 0; n < writeTrials; ++n) {
        std::uint64_t op = 1 + n * reference.ops / writeTrials;
        Outcome outcome = killOnce(settings, op, {});
        const int expected = expectedState(reference, op);
        const bool right = outcome.entries == reference.states[static_cast<std::size_t>(expected)];
        tally(outcome);
        notKilled += outcome.killed ? 0 : 1;
        wrongState += outcome.isCommitted(reference) && !right ? 1 : 0;
        if (!outcome.killed || outcome.setAside || !right) {
            ++failures;
            std::printf("FAIL kill before write %llu: killed %d, set aside %d, %s\n",
                        static_cast<unsigned long long>(op), outcome.killed, outcome.setAside,
                        right ? "the state of the last commit before it"
                              : "not the state of the last commit before it");
        }
    }
    for (int n = 0; n < randomTrials; ++n) {
        long long micros = moment(random);
        Outcome outcome = killOnce(settings, 0, std::chrono::microseconds(micros));
        tally(outcome);
        if (outcome.setAside || !outcome.isCommitted(reference)) {
            ++failures;
            std::printf(
                "FAIL kill after %lld us: set aside %d, %s\n", micros, outcome.setAside,
                outcome.isCommitted(reference) ? "a committed state" : "no committed state");
        }
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%llu kills before a chosen write, %d at random moments, in %.1f s\n",
                static_cast<unsigned long long>(writeTrials), randomTrials, seconds);
    std::printf(
        "failures %d: set aside %d, not a committed state %d, another state than the "
        "write allows %d, run not killed %d\n",
        failures, setAside, garbage, wrongState, notKilled);
    std::printf("distinct states found after the kills: %zu (the run committed %zu, some alike)\n",
                found.size(), reference.states.size() - 1);
    return failures == 0 ? 0 : 1;
}
