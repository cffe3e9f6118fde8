#include "tools/levelbot/ReportWriter.h"

#include <cstdio>
#include <sstream>

namespace levelbot {

namespace {

std::string percent(double rate) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f", rate * 100);
    return text;
}

std::string milliseconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string levelList(const std::vector<int>& levels) {
    std::string text;
    for (std::size_t i = 0; i < levels.size() && i < 20; ++i) {
        text += (i ? ", " : "") + std::to_string(levels[i]);
    }
    return levels.size() > 20 ? text + ", …" : text;
}

}  // namespace

std::string reportText(const std::vector<LevelSummary>& levels, const std::vector<GoalCheck>& goals,
                       const RunFacts& facts, const std::vector<std::string>& targets) {
    std::ostringstream out;
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.1f", facts.seconds);
    out << "# Level balance report\n\n"
        << "Written by `scripts/level-report.sh` (the balancing bot `jellyrun-levelbot` over the "
           "shipped levels); do not edit by hand. `scripts/balance-levels.sh` tunes the moves "
           "and star scores and writes this report again.\n\n"
        << "Each level was played " << facts.playsPerPlayer
        << " times by each player through the real level scene: the *greedy* player taps the "
           "largest group, groups that count towards a target first; the *search* player tries "
           "every group on a copy of the board, looks one tap deeper on the best three and "
           "takes the best. Seed "
        << facts.seed << ", " << facts.workers << " worker processes on " << facts.cores
        << " cores (load " << facts.load << "), " << seconds << " s in all; a median play took "
        << milliseconds(facts.medianPlayMs[0]) << " ms (greedy) and "
        << milliseconds(facts.medianPlayMs[1]) << " ms (search).\n\n"
        << "![win rate and stars per level](" << facts.pictureName << ")\n\n"
        << "Top: win rate of the search player (blue bars) and of the greedy player (orange "
           "marks), 0 to 100 %; red marks the hardest tenth. Bottom: share of the search "
           "player's plays reaching three (gold), two (silver) and one star (bronze).\n\n"
        << "## Content goals\n\n| goal | met | levels failing |\n|---|---|---|\n";
    for (const GoalCheck& goal : goals) {
        out << "| " << goal.goal << " | " << (goal.met ? "yes" : "**no**") << " | "
            << levelList(goal.failing) << " |\n";
    }
    out << "\n## Per level\n\n"
        << "Win rates in %; *left*: median moves left when the targets were met, over the "
           "wins; scores p10 / p50 / p90 over all plays (losses too); stars: plays of the "
           "search player reaching 1 / 2 / 3 stars; losses: out of moves / no group left / "
           "stalled; *unmet*: the target type most often left unmet.\n\n"
        << "| level | moves | targets | stars at | search win | greedy win | left | "
           "search scores | greedy scores | stars 1/2/3 | reshuffles | search losses | "
           "greedy losses | unmet |\n"
        << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelSummary& level : levels) {
        const PlayerSummary& search = level.players[static_cast<std::size_t>(PlayerKind::Search)];
        const PlayerSummary& greedy = level.players[static_cast<std::size_t>(PlayerKind::Greedy)];
        const std::string target = level.level < static_cast<int>(targets.size())
                                       ? targets[static_cast<std::size_t>(level.level)]
                                       : "";
        out << "| " << level.level << (level.hardestTenth ? " ◆" : "") << " | " << level.moves
            << " | " << target << " | " << level.starScores.one << " / " << level.starScores.two
            << " / " << level.starScores.three << " | " << percent(search.winRate) << " | "
            << percent(greedy.winRate) << " | " << search.movesLeftMedian << " | "
            << search.scoreP10 << " / " << search.scoreP50 << " / " << search.scoreP90 << " | "
            << greedy.scoreP10 << " / " << greedy.scoreP50 << " / " << greedy.scoreP90 << " | "
            << search.stars[1] << " / " << search.stars[2] << " / " << search.stars[3] << " | ";
        char shuffles[32];
        std::snprintf(shuffles, sizeof shuffles, "%.2f", search.reshuffles + greedy.reshuffles);
        out << shuffles << " | " << search.outOfMoves << " / " << search.noMoves << " / "
            << search.stalled << " | " << greedy.outOfMoves << " / " << greedy.noMoves << " / "
            << greedy.stalled << " | "
            << (search.mostUnmetTarget ? std::to_string(search.mostUnmetTarget) : "") << " |\n";
    }
    out << "\n◆ one of the hardest tenth (lowest search win rates).\n";
    return out.str();
}

}  // namespace levelbot
