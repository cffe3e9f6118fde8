// A move's logic on the level board without a scene: the tap (flood fill, removals, the power
// piece, hits on neighbours) and the refill pass that plans every fall and new piece. The goal
// is under 50 µs on a full board, so a tap never shows in a frame. The worst chain of blasts (a
// board of power pieces set off by one tap) has a goal of 1 ms, the search for a move left on
// a full board one of 20 µs.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/platform/Platform.h"
#include "passmode/CandyTypes.h"
#include "passmode/LevelBoard.h"
#include "passmode/LevelBoardBlast.h"

namespace {

using passmode::LevelBoard;

// A full board with producers on the top row, four candy types in diagonal stripes broken
// up so groups of a few cells form, a ten-cell group of type 1 in the lower left corner and a
// few obstacles touching it.
LevelBoard fullBoard(bool oneType) {
    LevelBoard board;
    board.setCandyTypes({1, 2, 3, 4});
    for (int x = 0; x < passmode::kBoardSize; ++x) {
        for (int y = 0; y < passmode::kBoardSize; ++y) {
            board.setCellOn(x, y, true);
            int type = oneType ? 1 : 2 + (x + 2 * y) % 3;
            if (!oneType && x + y < 4) {
                type = 1;
            }
            board.placePiece(x, y, type, passmode::kStatePlain);
        }
        board.setCellMark(x, passmode::kBoardSize - 1, passmode::kMarkProducer);
    }
    if (!oneType) {
        board.placePiece(4, 0, passmode::kBlockThreeLayers, 0);
        board.placePiece(0, 4, passmode::kCake, 0);
    }
    return board;
}

void installRandomSources() {
    static std::uint32_t next = 12345;
    engine::platform::Hooks hooks;
    hooks.strongRandom = [] { return next = next * 1664525u + 1013904223u; };
    hooks.standardRandom = [] {
        return static_cast<int>((next = next * 1664525u + 1013904223u) >> 1);
    };
    engine::platform::setHooks(hooks);
}

void runMove(benchmark::State& state, bool oneType) {
    installRandomSources();
    const LevelBoard prepared = fullBoard(oneType);
    LevelBoard board;
    int removed = 0;
    std::size_t moves = 0;
    for (auto _ : state) {
        board = prepared;
        passmode::TapOutcome tap = board.tap(0, 0, nullptr);
        passmode::RefillPass pass = board.refillPass();
        removed = tap.removedCount;
        moves = pass.moves.size();
        benchmark::DoNotOptimize(pass.moves.data());
    }
    state.counters["removed"] = removed;
    state.counters["moves"] = static_cast<double>(moves);
    engine::platform::resetHooks();
}

// A ten-cell group that leaves a colour piece, peels a block and removes a cake.
void BM_MoveOnAFullBoard(benchmark::State& state) {
    runMove(state, false);
}
BENCHMARK(BM_MoveOnAFullBoard);

// The worst case: every cell one type, so the whole board is the group and every cell refills.
void BM_MoveOnABoardOfOneType(benchmark::State& state) {
    runMove(state, true);
}
BENCHMARK(BM_MoveOnABoardOfOneType);

// The whole chain of a ten-cell move as the scene runs it over many frames: the tap's refill
// pass, then for every piece that lands its landing and a further pass, until the board is
// still.
void BM_MoveUntilStill(benchmark::State& state) {
    installRandomSources();
    const LevelBoard prepared = fullBoard(false);
    LevelBoard board;
    int passes = 0;
    for (auto _ : state) {
        board = prepared;
        board.tap(0, 0, nullptr);
        board.refillPass();
        passes = 1;
        while (!board.isStill()) {
            for (int x = 0; x < passmode::kBoardSize; ++x) {
                for (int y = 0; y < passmode::kBoardSize; ++y) {
                    if (board.hasPiece(x, y) && board.pieceAt(x, y).isMoving()) {
                        board.land(x, y);
                        board.refillPass();
                        ++passes;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(&board);
    }
    state.counters["passes"] = passes;
    engine::platform::resetHooks();
}
BENCHMARK(BM_MoveUntilStill);

// Every cell a power piece but a pair of candies in the corner, whose tap sets off the thunder
// piece beside it and through it the whole board.
void BM_ChainOverABoardOfPowerPieces(benchmark::State& state) {
    LevelBoard prepared;
    const int powers[] = {passmode::kThunderPiece, passmode::kBombPiece, passmode::kColourPiece};
    for (int x = 0; x < passmode::kBoardSize; ++x) {
        for (int y = 0; y < passmode::kBoardSize; ++y) {
            prepared.setCellOn(x, y, true);
            prepared.placePiece(x, y, powers[(x + 2 * y) % 3], passmode::kStatePlain);
        }
    }
    prepared.placePiece(0, 0, 1, passmode::kStatePlain);
    prepared.placePiece(1, 0, 1, passmode::kStatePlain);
    prepared.placePiece(2, 0, passmode::kThunderPiece, passmode::kStatePlain);
    LevelBoard board;
    std::size_t blasts = 0;
    for (auto _ : state) {
        board = prepared;
        passmode::LevelBoardBlaster blaster(board);
        board.tap(0, 0, &blaster);
        blasts = blaster.getOutcome().blasts.size();
        benchmark::DoNotOptimize(blaster.getOutcome().removals.data());
    }
    state.counters["blasts"] = static_cast<double>(blasts);
}
BENCHMARK(BM_ChainOverABoardOfPowerPieces);

// The search's worst case: a full board where no two neighbours match, every cell looked at.
void BM_HintSearchOnADeadBoard(benchmark::State& state) {
    LevelBoard board;
    for (int x = 0; x < passmode::kBoardSize; ++x) {
        for (int y = 0; y < passmode::kBoardSize; ++y) {
            board.setCellOn(x, y, true);
            board.placePiece(x, y, 5 + (x + y) % 2, passmode::kStatePlain);
        }
    }
    int found = 0;
    for (auto _ : state) {
        found = board.findSolution();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_HintSearchOnADeadBoard);

// The copy of the board each iteration above starts from, to subtract.
void BM_BoardCopy(benchmark::State& state) {
    const LevelBoard prepared = fullBoard(false);
    LevelBoard board;
    for (auto _ : state) {
        board = prepared;
        benchmark::DoNotOptimize(&board);
    }
}
BENCHMARK(BM_BoardCopy);

}  // namespace

BENCHMARK_MAIN();
