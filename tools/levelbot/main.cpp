// `jellyrun-levelbot`: plays the levels headless through the real level scene with a greedy and
// a searching player, in worker processes, and reports per level; it also tunes the levels'
// moves and star scores for the level generator (scripts/balance-levels.sh runs the loop).
//
//     jellyrun-levelbot [--levels A-B] [--plays N] [--players greedy,search] [--jobs N]
//                       [--seed S] [--resources DIR] [--report FILE.md] [--picture FILE.png]
//                       [--measure --tune BALANCE] [--stars BALANCE [--trim]] [--loop-seconds N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/FileUtils.h"
#include "passmode/LevelItem.h"
#include "passmode/LevelTable.h"
#include "tools/levelbot/LevelStats.h"
#include "tools/levelbot/ReportPicture.h"
#include "tools/levelbot/ReportWriter.h"
#include "tools/levelbot/Tuning.h"
#include "tools/levelbot/WorkerPool.h"
#include "tools/levelgen/LevelBalance.h"

namespace {

const char* const kUsage =
    "usage: jellyrun-levelbot [options]\n"
    "  --levels A-B       the levels played (default 1-200)\n"
    "  --plays N          plays of each level by each player (default 100)\n"
    "  --players LIST     greedy, search or greedy,search (default both)\n"
    "  --jobs N           worker processes (default: the cores; 1 plays in this process)\n"
    "  --seed S           seed of the plays (default 1)\n"
    "  --resources DIR    the resource tree (default the build's)\n"
    "  --report FILE      write the Markdown report\n"
    "  --picture FILE     write the PNG picture of win rates and stars\n"
    "  --measure          play until the targets are met, with moves to spare\n"
    "  --tune FILE        with --measure: write the moves it calls for into the balance file\n"
    "  --stars FILE       write star scores from the plays into the balance file\n"
    "  --trim             with --stars: first take moves from levels won with too many to spare\n"
    "  --loop-seconds N   keep playing (new plays) until N seconds have passed; for soaks\n";

// What the command line asks for, with the defaults of a plain run. An empty path means that
// output is not wanted. The pool's workers and resources get their defaults in readSettings, and
// its gameSeed is set from the seed in main.
struct Settings {
    int firstLevel = 1;
    int lastLevel = 200;
    int plays = 100;
    std::vector<levelbot::PlayerKind> players{levelbot::PlayerKind::Greedy,
                                              levelbot::PlayerKind::Search};
    levelbot::PoolOptions pool;
    unsigned long long seed = 1;
    std::string report;
    std::string picture;
    bool measure = false;
    std::string tune;
    std::string stars;
    bool trim = false;
};

// Fills the settings from the arguments, read as pairs of a name and a value but for the two flags
// that stand alone. Answers false at the first argument it cannot use, with the earlier ones
// already stored, so the settings are not to be used then.
bool readSettings(int argc, char** argv, Settings& settings) {
    settings.pool.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    settings.pool.resources = JELLYRUN_RESOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool used = value != nullptr;
        // The flags are handled before the check for a missing value, so that they can be the last
        // argument.
        if (arg == "--measure") {
            settings.measure = true;
            continue;
        }
        if (arg == "--trim") {
            settings.trim = true;
            continue;
        }
        if (value == nullptr) {
            return false;
        }
        if (arg == "--levels") {
            // Both ends must be there: 7-7 plays one level, while 7 alone reads one number and
            // 20-10 runs backwards, so both are refused.
            used = std::sscanf(value, "%d-%d", &settings.firstLevel, &settings.lastLevel) == 2 &&
                   settings.firstLevel >= 1 && settings.lastLevel >= settings.firstLevel;
        } else if (arg == "--plays") {
            settings.plays = std::atoi(value);
            used = settings.plays > 0;
        } else if (arg == "--players") {
            const std::string list = value;
            settings.players.clear();
            if (list.find("greedy") != std::string::npos) {
                settings.players.push_back(levelbot::PlayerKind::Greedy);
            }
            if (list.find("search") != std::string::npos) {
                settings.players.push_back(levelbot::PlayerKind::Search);
            }
            used = !settings.players.empty();
        } else if (arg == "--jobs") {
            settings.pool.workers = std::atoi(value);
            used = settings.pool.workers > 0;
        } else if (arg == "--seed") {
            settings.seed = std::strtoull(value, nullptr, 10);
        } else if (arg == "--resources") {
            // The game looks its files up from the resource root, whatever the working folder.
            settings.pool.resources = std::filesystem::absolute(value).lexically_normal().string();
        } else if (arg == "--report") {
            settings.report = value;
        } else if (arg == "--picture") {
            settings.picture = value;
        } else if (arg == "--tune") {
            settings.tune = value;
        } else if (arg == "--stars") {
            settings.stars = value;
        } else if (arg == "--loop-seconds") {
            settings.pool.loopSeconds = std::atof(value);
            used = settings.pool.loopSeconds > 0;
        } else {
            used = false;
        }
        if (!used) {
            return false;
        }
        ++i;
    }
    // Tuned moves come from measuring plays, and trimming happens on the way to the star scores,
    // so --tune without --measure and --trim without --stars are refused.
    return (settings.tune.empty() || settings.measure) &&
           (!settings.trim || !settings.stars.empty());
}

// Lists the plays level by level, with the players side by side under the same play number and
// seed. The defaults give 200 levels x 100 plays x 2 players = 40000 requests, and runPlays
// answers with one result for each, in this order.
std::vector<levelbot::PlayRequest> requestsFor(const Settings& settings) {
    std::vector<levelbot::PlayRequest> requests;
    for (int level = settings.firstLevel; level <= settings.lastLevel; ++level) {
        for (int play = 0; play < settings.plays; ++play) {
            for (levelbot::PlayerKind player : settings.players) {
                levelbot::PlayRequest request;
                request.level = level;
                request.player = player;
                request.play = play;
                request.runSeed = settings.seed;
                request.stopWhenMet = settings.measure;
                request.generousMoves = settings.measure;
                requests.push_back(request);
            }
        }
    }
    return requests;
}

// Median time of one player's plays in milliseconds, 0 when that player has none, as for search
// under --players greedy. With an even count it takes the upper of the two middle times: for 10,
// 20, 30 and 40 ms the index is 4 / 2 = 2, so 30 ms.
double medianMs(const std::vector<levelbot::PlayResult>& results, levelbot::PlayerKind player) {
    std::vector<float> times;
    for (const levelbot::PlayResult& result : results) {
        if (result.player == static_cast<int>(player) &&
            result.ending != levelbot::Ending::NotPlayed) {
            times.push_back(result.seconds);
        }
    }
    if (times.empty()) {
        return 0;
    }
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2),
                     times.end());
    return times[times.size() / 2] * 1000.0;
}

// The index into players is 0 for greedy and 1 for search, the order medianPlayMs in main has too.
// Moves left, score and stars are the searching player's, while the reshuffles are the sum for
// both.
void printSummary(const std::vector<levelbot::LevelSummary>& levels) {
    std::printf("level moves  search%%  greedy%%  left  search p50  stars 1/2/3  reshuffles\n");
    for (const levelbot::LevelSummary& level : levels) {
        const auto& search = level.players[1];
        const auto& greedy = level.players[0];
        std::printf("%5d %5d  %7.0f  %7.0f  %4d  %10d  %3d/%3d/%3d  %10.2f%s\n", level.level,
                    level.moves, search.winRate * 100, greedy.winRate * 100, search.movesLeftMedian,
                    search.scoreP50, search.stars[1], search.stars[2], search.stars[3],
                    search.reshuffles + greedy.reshuffles,
                    level.hardestTenth ? "  hardest tenth" : "");
    }
}

// The first word of the file is the load average over the last minute. Where there is no /proc the
// read leaves the string empty, and the answer is "unknown".
std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string load;
    in >> load;
    return load.empty() ? "unknown" : load;
}

// Star scores of every row of the level table, and its target texts.
void readLevelTable(const std::string& resources, std::vector<levelbot::StarScores>& stars,
                    std::vector<std::string>& targets) {
    // Forked workers start their games in processes of their own, which set nothing in this one,
    // so the root is set here before the table is looked up.
    engine::FileUtils::getInstance().setResourceRoot(resources);
    passmode::LevelTable table;
    if (!table.readFile(passmode::LevelTable::kFileName)) {
        return;
    }
    for (const auto& row : table.getRows()) {
        stars.push_back({row->onestar, row->twostar, row->threestar});
        // A row without text still adds an empty one, so that one index means the same row in both
        // lists.
        targets.emplace_back(row->targetText != nullptr ? row->targetText : "");
    }
}

// Reads the whole balance file, changes the entries of the played levels and writes it back, so
// the other levels keep their values. A measuring run changes moves alone; a run for stars sets
// the scores, or with --trim may lower a level's moves and leave its scores for later.
void updateBalance(const Settings& settings, const std::vector<levelbot::PlayResult>& results,
                   const std::vector<levelbot::LevelSummary>& levels) {
    const std::string& path = settings.measure ? settings.tune : settings.stars;
    levelgen::BalanceTable balance = levelgen::readBalance(path);
    // Measuring sets the moves, a run at those moves the star scores.
    const std::vector<levelbot::LevelSummary> noLevels;
    if (settings.measure) {
        std::map<int, int> moves;
        for (const levelbot::LevelSummary& level : levels) {
            moves[level.level] =
                levelbot::tunedMoves(level.level, level.players[0], level.players[1], level.moves);
        }
        levelbot::spreadHardest(moves, levels);
        for (const auto& [level, count] : moves) {
            // Star scores already in the entry stay. A level new to the file has zeros there,
            // which balanced in the level generator takes as a sign to keep the design's scores.
            balance[level].moves = count;
        }
    }
    for (const levelbot::LevelSummary& level : settings.measure ? noLevels : levels) {
        levelgen::LevelBalance& entry = balance[level.level];
        std::vector<levelbot::PlayResult> plays;
        for (const levelbot::PlayResult& result : results) {
            if (result.level == level.level) {
                plays.push_back(result);
            }
        }
        // A level new to the file starts with the moves it was played with: a line with 0 moves
        // would be dropped by readBalance the next time.
        entry.moves = entry.moves > 0 ? entry.moves : level.moves;
        if (settings.trim) {
            const int trimmed = levelbot::trimmedMoves(level.level, level.players[0],
                                                       level.players[1], level.moves);
            // Its scores were made with more moves, and so more bonus: the next run's stars.
            if (trimmed < level.moves) {
                // With 24 moves played and 21 after trimming, 21 is written and the old scores
                // stay until a later run sets them.
                entry.moves = trimmed;
                continue;
            }
        }
        const levelbot::StarScores scores = levelbot::starScoresFrom(plays, level.starScores);
        entry.oneStar = scores.one;
        entry.twoStar = scores.two;
        entry.threeStar = scores.three;
    }
    if (!levelgen::writeBalance(path, balance)) {
        std::fprintf(stderr, "jellyrun-levelbot: cannot write %s\n", path.c_str());
    }
}

}  // namespace

// Plays first, then sums up, prints, writes the picture and the report, and touches the balance
// file last, when the count of unplayed plays is known. Exits with 2 for bad arguments, 1 when a
// play was not played or the picture or report could not be written, and 0 otherwise; goals that
// are not met do not change it.
int main(int argc, char** argv) {
    Settings settings;
    if (!readSettings(argc, argv, settings)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The game's seed has 32 bits, so seeds 1 and 4294967297 give the pool the same value; the
    // requests are made from the full number.
    settings.pool.gameSeed = static_cast<std::uint32_t>(settings.seed);
    const std::vector<levelbot::PlayRequest> requests = requestsFor(settings);
    const auto start = std::chrono::steady_clock::now();
    // With --loop-seconds the results are still those of the first round, while the time measured
    // covers the later ones as well.
    const std::vector<levelbot::PlayResult> results = levelbot::runPlays(requests, settings.pool);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<levelbot::StarScores> stars;
    std::vector<std::string> targets;
    readLevelTable(settings.pool.resources, stars, targets);
    const std::vector<levelbot::LevelSummary> levels =
        levelbot::summarise(results, stars, settings.lastLevel);
    const std::vector<levelbot::GoalCheck> goals = levelbot::checkGoals(levels);
    printSummary(levels);
    levelbot::RunFacts facts;
    facts.playsPerPlayer = settings.plays;
    facts.workers = settings.pool.workers;
    facts.cores = static_cast<int>(std::thread::hardware_concurrency());
    facts.load = loadAverage();
    facts.seed = settings.seed;
    facts.seconds = seconds;
    facts.medianPlayMs[0] = medianMs(results, levelbot::PlayerKind::Greedy);
    facts.medianPlayMs[1] = medianMs(results, levelbot::PlayerKind::Search);
    std::printf("%zu plays in %.1f s with %d workers; median play %.1f ms greedy, %.1f ms search\n",
                results.size(), seconds, settings.pool.workers, facts.medianPlayMs[0],
                facts.medianPlayMs[1]);
    for (const levelbot::GoalCheck& goal : goals) {
        std::printf("goal %s: %s (%zu failing)\n", goal.goal, goal.met ? "met" : "NOT met",
                    goal.failing.size());
    }
    bool ok = true;
    if (!settings.picture.empty()) {
        ok = levelbot::writeReportPicture(settings.picture, levels) && ok;
        // The report is given the bare file name: out/wins.png becomes wins.png. This has to be
        // done before the report is written, as the name reaches it through the facts.
        const std::size_t slash = settings.picture.find_last_of('/');
        facts.pictureName =
            slash == std::string::npos ? settings.picture : settings.picture.substr(slash + 1);
    }
    if (!settings.report.empty()) {
        // The write stands left of && so that the report is still written after the picture
        // failed.
        ok = engine::FileUtils::getInstance().writeStringToFile(
                 levelbot::reportText(levels, goals, facts, targets), settings.report) &&
             ok;
    }
    // A game that cannot start fails every play alike: a few of them name the level, a count
    // tells the rest.
    constexpr int kNamedFailures = 5;
    int unplayed = 0;
    for (const levelbot::PlayResult& result : results) {
        if (result.ending == levelbot::Ending::NotPlayed ||
            result.ending == levelbot::Ending::NotStarted) {
            if (++unplayed <= kNamedFailures) {
                std::fprintf(stderr, "jellyrun-levelbot: level %d play %d was not played\n",
                             result.level, result.play);
            }
        }
    }
    if (unplayed > 0) {
        std::fprintf(stderr, "jellyrun-levelbot: %d of %zu plays were not played\n", unplayed,
                     results.size());
    }
    // Moves and stars from a part of the plays would be wrong: the balance file stays as it was.
    if ((!settings.tune.empty() || !settings.stars.empty()) && unplayed == 0) {
        updateBalance(settings, results, levels);
    }
    return ok && unplayed == 0 ? 0 : 1;
}
