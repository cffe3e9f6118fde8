#include "tools/levelbot/LevelBot.h"

#include <algorithm>
#include <chrono>

#include "engine/director/Director.h"
#include "harness/LevelRun.h"
#include "harness/SceneDriver.h"
#include "passmode/GameScene.h"
#include "passmode/LevelItem.h"
#include "passmode/LevelLayer.h"
#include "passmode/PassGameData.h"
#include "tools/levelbot/BoardModel.h"
#include "tools/levelbot/BotRandom.h"

namespace levelbot {

namespace {

// A skip never runs longer than this many frames, so the limits below are kept to the second.
constexpr unsigned kStepFrames = 600;
// Engine seconds a play may last; a level that neither ends nor takes a tap by then stalled.
constexpr double kPlaySeconds = 1200;
// Engine seconds after the targets are met in which the level should end (its bonus plays).
constexpr double kSecondsToEndAfterWin = 120;
// Above every level, so no play takes a life or opens a level.
constexpr int kPastEveryLevel = 1000;

std::uint64_t typeSignature(const passmode::LevelBoard& board) {
    std::uint64_t hash = 1469598103934665603ull;
    for (int cell = 0; cell < passmode::kBoardCells; ++cell) {
        hash = (hash ^
                static_cast<std::uint64_t>(
                    board.pieceAt(cell % passmode::kBoardSize, cell / passmode::kBoardSize).type)) *
               1099511628211ull;
    }
    return hash;
}

int firstUnmetTarget(const passmode::LevelBoard& board) {
    for (const auto& target : board.getTargets()) {
        if (!target->isMet()) {
            return target->type;
        }
    }
    return 0;
}

// Most moves a generous play gets.
constexpr int kMostGenerousMoves = 99;

// Sets the moves of the level's row as this process read it, answering the row's own.
int setLevelMoves(int level, int moves) {
    passmode::LevelLayer::initLevels();
    const auto& rows = passmode::PassGameData::getInstance()->getLevelTable().getRows();
    if (level < 0 || level >= static_cast<int>(rows.size())) {
        return 0;
    }
    const int own = rows[static_cast<std::size_t>(level)]->move;
    if (moves > 0) {
        rows[static_cast<std::size_t>(level)]->move = moves;
    }
    return own;
}

}  // namespace

LevelBot::LevelBot(harness::SceneDriver& driver, BotRandom& random)
    : driver(driver), random(random), search(random) {
    // The bot plays the guided levels as a returning player would, without their tutorial.
    harness::skipGuides();
    passmode::PassGameData::getInstance()->setMaxLevel(kPastEveryLevel);
}

int LevelBot::choose(PlayerKind player, const passmode::LevelBoard& board) {
    return player == PlayerKind::Greedy ? chooseGreedy(board) : search.choose(board);
}

PlayResult LevelBot::play(const PlayRequest& request) {
    const auto wallStart = std::chrono::steady_clock::now();
    PlayResult result;
    result.level = static_cast<std::int16_t>(request.level);
    result.player = static_cast<std::int8_t>(request.player);
    result.play = static_cast<std::int16_t>(request.play);
    random.reseed(
        playSeed(request.runSeed, request.level, static_cast<int>(request.player), request.play));
    const int ownMoves = setLevelMoves(request.level, 0);
    if (request.generousMoves) {
        setLevelMoves(request.level, std::min(kMostGenerousMoves, ownMoves * 2 + 10));
    }
    const bool started = harness::startLevel(driver, request.level);
    setLevelMoves(request.level, ownMoves);
    if (!started) {
        result.ending = Ending::NotStarted;
        return result;
    }
    engine::Director& director = engine::Director::getInstance();
    const double start = director.getTotalTime();
    double metAt = -1;
    int taps = 0;
    bool waitingForReshuffle = false;
    std::uint64_t reshuffledBoard = 0;
    result.moves = static_cast<std::int16_t>(harness::runningLevel()->getMovesLeft());
    result.ending = Ending::Stalled;
    for (;;) {
        passmode::GameScene* scene = harness::runningLevel();
        if (scene == nullptr) {
            break;
        }
        const passmode::LevelBoard& board = scene->getBoard();
        const double now = director.getTotalTime();
        if (metAt < 0 && taps > 0 && board.isStill() && scene->getMovesEnded() >= taps &&
            board.allTargetsMet()) {
            metAt = now;
            result.movesLeft = static_cast<std::int16_t>(scene->getMovesLeft());
            result.movesUsed = static_cast<std::int16_t>(taps);
        }
        const bool over = scene->isFinished() || (metAt >= 0 && request.stopWhenMet) ||
                          (metAt >= 0 && now - metAt > kSecondsToEndAfterWin);
        if (over) {
            result.score = scene->getScore();
            result.unmetTarget = firstUnmetTarget(board);
            if (metAt >= 0) {
                result.ending = Ending::Won;
            } else {
                result.movesUsed = static_cast<std::int16_t>(taps);
                result.ending = scene->getMovesLeft() > 0 ? Ending::NoMoves : Ending::OutOfMoves;
            }
            break;
        }
        if (now - start > kPlaySeconds) {
            result.score = scene->getScore();
            result.unmetTarget = firstUnmetTarget(board);
            break;
        }
        const bool ready = metAt < 0 && scene->isInputEnabled() && board.isStill() &&
                           scene->getMovesEnded() >= taps && scene->getMovesLeft() > 0;
        if (ready) {
            const int cell = choose(request.player, board);
            if (cell >= 0) {
                waitingForReshuffle = false;
                const int used = scene->getStepsUsed();
                harness::tapLevelCell(driver, cell % passmode::kBoardSize,
                                      cell / passmode::kBoardSize);
                if (scene->getStepsUsed() > used) {
                    ++taps;
                    continue;
                }
            } else if (!waitingForReshuffle || typeSignature(board) != reshuffledBoard) {
                // No group: the game shows its banner and gives the candies new colours.
                ++result.reshuffles;
                waitingForReshuffle = true;
                reshuffledBoard = typeSignature(board);
            }
        }
        if (request.frameByFrame) {
            driver.stepFrames(1);
        } else {
            driver.stepToNextEvent(kStepFrames);
        }
        ++result.steps;
    }
    result.seconds =
        std::chrono::duration<float>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

}  // namespace levelbot
