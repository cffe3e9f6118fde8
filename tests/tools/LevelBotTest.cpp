#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "harness/HeadlessGame.h"
#include "harness/SceneDriver.h"
#include "tools/levelbot/BotRandom.h"
#include "tools/levelbot/LevelBot.h"
#include "tools/levelbot/LevelStats.h"
#include "tools/levelbot/ReportPicture.h"
#include "tools/levelbot/Tuning.h"
#include "tools/levelbot/WorkerPool.h"

// The balancing bot over the shipped levels, a few plays each: the plays end as the level scene
// decides, skipping from event to event ends them as stepping every frame does, and the same
// requests give the same plays in any number of worker processes.
namespace {

using levelbot::Ending;
using levelbot::PlayerKind;
using levelbot::PlayRequest;
using levelbot::PlayResult;

PlayRequest request(int level, PlayerKind player, int play) {
    PlayRequest made;
    made.level = level;
    made.player = player;
    made.play = play;
    made.runSeed = 7;
    return made;
}

bool samePlay(const PlayResult& a, const PlayResult& b) {
    return a.level == b.level && a.player == b.player && a.ending == b.ending &&
           a.score == b.score && a.movesUsed == b.movesUsed && a.movesLeft == b.movesLeft &&
           a.reshuffles == b.reshuffles && a.unmetTarget == b.unmetTarget;
}

class LevelBotTest : public ::testing::Test {
protected:
    // One play in this process, with a game of its own.
    PlayResult playHere(const PlayRequest& made) {
        harness::SceneDriver driver;
        harness::HeadlessGame game(harness::HeadlessGame::Options{JELLYRUN_RESOURCE_DIR, 1});
        EXPECT_TRUE(game.isReady() && game.launch());
        levelbot::BotRandom random;
        levelbot::LevelBot bot(driver, random);
        return bot.play(made);
    }
};

TEST_F(LevelBotTest, BothPlayersWinTheFirstLevelWithinItsMoves) {
    for (PlayerKind player : {PlayerKind::Greedy, PlayerKind::Search}) {
        for (int play = 0; play < 2; ++play) {
            SCOPED_TRACE(levelbot::playerName(player));
            const PlayResult result = playHere(request(1, player, play));
            EXPECT_EQ(result.ending, Ending::Won);
            EXPECT_GT(result.moves, 0);
            EXPECT_GT(result.movesUsed, 0);
            EXPECT_EQ(result.movesLeft, result.moves - result.movesUsed);
            // Every tap clears at least a pair, worth 120.
            EXPECT_GE(result.score, 120 * result.movesUsed);
            EXPECT_EQ(result.unmetTarget, 0);
        }
    }
}

TEST_F(LevelBotTest, SkippingFromEventToEventPlaysAsEveryFrameDoes) {
    for (int level : {1, 24}) {
        SCOPED_TRACE(level);
        PlayRequest made = request(level, PlayerKind::Greedy, 3);
        const PlayResult skipped = playHere(made);
        made.frameByFrame = true;
        PlayResult framed = playHere(made);
        // Every tap and the moment the targets are met are the same; the end-of-level bonus after
        // it can still differ by a piece or two.
        EXPECT_NEAR(skipped.score, framed.score, 200);
        framed.score = skipped.score;
        EXPECT_TRUE(samePlay(skipped, framed))
            << "skipping: score " << skipped.score << ", taps " << skipped.movesUsed
            << "; frame by frame: score " << framed.score << ", taps " << framed.movesUsed;
        EXPECT_LT(skipped.steps * 4, framed.steps);
    }
}

TEST_F(LevelBotTest, WorkerProcessesPlayWhatOneProcessPlays) {
    std::vector<PlayRequest> requests;
    for (int play = 0; play < 3; ++play) {
        requests.push_back(request(2, PlayerKind::Greedy, play));
        requests.push_back(request(21, PlayerKind::Search, play));
    }
    levelbot::PoolOptions options;
    options.resources = JELLYRUN_RESOURCE_DIR;
    options.workers = 1;
    const std::vector<PlayResult> alone = levelbot::runPlays(requests, options);
    options.workers = 3;
    const std::vector<PlayResult> shared = levelbot::runPlays(requests, options);
    ASSERT_EQ(alone.size(), requests.size());
    ASSERT_EQ(shared.size(), requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(alone[i].ending, Ending::NotPlayed);
        EXPECT_NE(alone[i].ending, Ending::Stalled);
        EXPECT_TRUE(samePlay(alone[i], shared[i]));
    }
    EXPECT_FALSE(samePlay(alone[0], alone[2])) << "each play has its own candies";
}

// Plays of one level for the star scores: search wins scoring 1000, 2000, … and greedy wins.
std::vector<PlayResult> playsScoring(const std::vector<int>& searchScores,
                                     const std::vector<int>& greedyScores) {
    std::vector<PlayResult> plays;
    for (int score : searchScores) {
        PlayResult play;
        play.player = static_cast<std::int8_t>(PlayerKind::Search);
        play.ending = score > 0 ? Ending::Won : Ending::OutOfMoves;
        play.score = score;
        plays.push_back(play);
    }
    for (int score : greedyScores) {
        PlayResult play;
        play.player = static_cast<std::int8_t>(PlayerKind::Greedy);
        play.ending = Ending::Won;
        play.score = score;
        plays.push_back(play);
    }
    return plays;
}

TEST(LevelBotStars, OneStarForEveryWinThreeForAboutOnePlayInTen) {
    std::vector<int> search;
    for (int i = 1; i <= 20; ++i) {
        search.push_back(i * 1000 + 5);
    }
    const levelbot::StarScores stars =
        levelbot::starScoresFrom(playsScoring(search, {734}), levelbot::StarScores{});
    EXPECT_LE(stars.one, 734) << "the greedy player's lowest win still earns a star";
    EXPECT_LT(stars.one, stars.two);
    EXPECT_LT(stars.two, stars.three);
    int reachingThree = 0;
    for (int score : search) {
        reachingThree += score >= stars.three ? 1 : 0;
    }
    EXPECT_GE(reachingThree, 1);
    EXPECT_LE(reachingThree, 3);
}

TEST(LevelBotStars, FewWinsStillGetThreeStarsFromTheBestWinAndNoWinsKeepTheTable) {
    const levelbot::StarScores rare = levelbot::starScoresFrom(
        playsScoring({0, 0, 0, 0, 0, 0, 0, 0, 0, 5000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}),
        levelbot::StarScores{});
    EXPECT_EQ(rare.three, 5000);
    EXPECT_LT(rare.two, rare.three);
    EXPECT_LE(rare.one, 5000);
    const levelbot::StarScores kept =
        levelbot::starScoresFrom(playsScoring({0, 0, 0}, {}), levelbot::StarScores{10, 20, 30});
    EXPECT_EQ(kept.one, 10);
    EXPECT_EQ(kept.three, 30);
}

TEST(LevelBotGoals, NeighboursInTheHardestTenthAndShortWinsAreFound) {
    // Twenty levels: both players win 90 % of the plays, of levels 3, 4 and 5 only 5 %, 0 and 40 %.
    std::vector<PlayResult> plays;
    for (int level = 1; level <= 20; ++level) {
        const int wins = level == 3 ? 1 : level == 4 ? 0 : level == 5 ? 8 : 18;
        for (int play = 0; play < 20; ++play) {
            for (PlayerKind player : {PlayerKind::Greedy, PlayerKind::Search}) {
                PlayResult result;
                result.level = static_cast<std::int16_t>(level);
                result.player = static_cast<std::int8_t>(player);
                result.ending = play < wins ? Ending::Won : Ending::OutOfMoves;
                result.movesLeft = static_cast<std::int16_t>(level == 10 ? 9 : 2);
                plays.push_back(result);
            }
        }
    }
    const std::vector<levelbot::LevelSummary> levels =
        levelbot::summarise(plays, std::vector<levelbot::StarScores>(21), 20);
    ASSERT_EQ(levels.size(), 20u);
    EXPECT_TRUE(levels[2].hardestTenth);
    EXPECT_TRUE(levels[3].hardestTenth);
    const std::vector<levelbot::GoalCheck> goals = levelbot::checkGoals(levels);
    ASSERT_EQ(goals.size(), 4u);
    EXPECT_EQ(goals[0].failing, std::vector<int>{4}) << "5 % is just enough";
    EXPECT_EQ(goals[1].failing, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(goals[2].failing, std::vector<int>{4});
    EXPECT_EQ(goals[3].failing, (std::vector<int>{4, 10})) << "no win, or 9 moves left";
}

TEST(LevelBotPicture, IsAPngWideEnoughForEveryLevel) {
    std::vector<levelbot::LevelSummary> levels(200);
    for (int i = 0; i < 200; ++i) {
        levels[static_cast<std::size_t>(i)].level = i + 1;
        levels[static_cast<std::size_t>(i)].players[1].plays = 10;
        levels[static_cast<std::size_t>(i)].players[1].winRate = i / 200.0;
        levels[static_cast<std::size_t>(i)].players[1].stars = {2, 3, 4, 1};
    }
    const std::string path = testing::TempDir() + "levels.png";
    ASSERT_TRUE(levelbot::writeReportPicture(path, levels));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    ASSERT_EQ(head[1], 'P');
    const int width = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
    EXPECT_GE(width, 200 * 5);
    std::filesystem::remove(path);
}

}  // namespace

namespace {

// A player who met the targets after each of these many taps, one play each, in `plays` plays.
levelbot::PlayerSummary needing(int first, int last, int plays) {
    levelbot::PlayerSummary summary;
    summary.plays = plays;
    for (int moves = first; moves <= last; ++moves) {
        summary.movesNeeded.push_back(moves);
    }
    summary.wins = static_cast<int>(summary.movesNeeded.size());
    return summary;
}

TEST(LevelBotTuning, MovesLeaveTheMedianWinFewMovesToSpareHoweverWidePlaysVary) {
    // Level 51 is meant for nine wins in ten, which would leave the median win 8 moves.
    const levelbot::PlayerSummary search = needing(10, 29, 20);
    EXPECT_EQ(levelbot::tunedMoves(51, needing(15, 34, 20), search, 60), 16);
    // Level 50 is a hard one: about three wins in ten.
    EXPECT_EQ(levelbot::tunedMoves(50, needing(15, 34, 20), search, 60), 16);
    // The first levels give the greedy player what it needs while the search player's median
    // win keeps fewer than 5 moves to spare.
    EXPECT_EQ(levelbot::tunedMoves(5, needing(20, 39, 20), search, 60), 18);
    // A guided level asks nine greedy wins in ten, past the first twenty levels too.
    const levelbot::PlayerSummary steady = needing(6, 9, 4);
    EXPECT_EQ(levelbot::tunedMoves(23, needing(8, 11, 4), steady, 30), 11);
    EXPECT_EQ(levelbot::tunedMoves(24, needing(8, 11, 4), steady, 30), 9);
    // Without a single win the next measure gets the moves it had.
    EXPECT_EQ(levelbot::tunedMoves(51, levelbot::PlayerSummary{}, levelbot::PlayerSummary{}, 60),
              60);
}

TEST(LevelBotTuning, OfTwoNeighboursAmongTheHardestTheOneNotMeantHardIsEased) {
    // Levels 41-60, the others won in half their plays; 50 is a hard one.
    const auto spread = [](const levelbot::PlayerSummary& fifty,
                           const levelbot::PlayerSummary& fiftyOne, int fiftyOneMoves) {
        std::vector<levelbot::LevelSummary> levels;
        std::map<int, int> moves;
        for (int level = 41; level <= 60; ++level) {
            levelbot::LevelSummary summary;
            summary.level = level;
            summary.players[1] = level == 50 ? fifty : level == 51 ? fiftyOne : needing(5, 8, 8);
            levels.push_back(summary);
            moves[level] = level == 50 ? 11 : level == 51 ? fiftyOneMoves : 10;
        }
        levelbot::spreadHardest(moves, levels);
        return std::make_pair(moves[50], moves[51]);
    };
    // 51 leaves the hardest tenth with half its plays won at 19 moves, its median win 5 to spare.
    EXPECT_EQ(spread(needing(10, 29, 20), needing(10, 29, 20), 11), std::make_pair(11, 19));
    // At 20 moves 51 has none to spare and wins 11 plays in 40: the hard one is eased instead.
    EXPECT_EQ(spread(needing(10, 29, 20), needing(10, 29, 40), 20), std::make_pair(19, 20));
}

TEST(LevelBotTuning, TrimmingTakesMovesFromWinsWithTooManyToSpareWhileTheWinRatesHold) {
    // Twenty plays won after 10 to 29 taps, at 29 moves: the median win has 10 to spare.
    const levelbot::PlayerSummary search = needing(10, 29, 20);
    EXPECT_EQ(levelbot::trimmedMoves(51, {}, search, 29), 18) << "4 to spare at most";
    EXPECT_EQ(levelbot::trimmedMoves(51, {}, needing(10, 29, 100), 29), 21)
        << "fewer moves would win less than one play in eight";
    EXPECT_EQ(levelbot::trimmedMoves(51, {}, needing(6, 9, 4), 9), 9) << "nothing to trim";
    // The first levels keep what the greedy player needs.
    EXPECT_EQ(levelbot::trimmedMoves(5, needing(15, 34, 20), search, 29), 28);
}

}  // namespace
