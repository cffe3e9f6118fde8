// Per-frame cost of the classic board: the goals are a few microseconds per frame on a full
// board, so the board never shows in a frame's budget of 16 ms.

#include <benchmark/benchmark.h>

#include "GameBoard.h"

namespace {

void fillBoard(int (*colourAt)(int x, int y)) {
    setupBoard();
    gGameLayer = nullptr;
    gCurrentWidth = kBoardWidth;
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 0; y < kBoardHeight; ++y) {
            gBoard[x + kBoardWidth * y] = colourAt(x, y);
        }
        gNumGemsInColumn[x] = kBoardHeight;
    }
    gInitedBoardSprite = true;
}

int checkered(int x, int y) {
    return (x + 2 * y) % kNumGemColors;
}
int oneColour(int, int) {
    return kBoardTypeGem2;
}
int striped(int x, int) {
    return x % kNumGemColors;
}

// What the scene's update runs on a full board in play once it has settled.
void BM_FrameStepsOnAFullBoard(benchmark::State& state) {
    fillBoard(striped);
    for (auto _ : state) {
        removeMarkedGems();
        compactColumns();
        updateFallingGems();
        bool settled = isBoardSettled();
        gBoardChangedSinceEvaluation = true;
        bool move = findMove();
        benchmark::DoNotOptimize(settled);
        benchmark::DoNotOptimize(move);
    }
}
BENCHMARK(BM_FrameStepsOnAFullBoard);

void BM_GroupSearchOnABoardOfOneColour(benchmark::State& state) {
    fillBoard(oneColour);
    CellList group;
    group.reserve(kNumTotalGems);
    for (auto _ : state) {
        group.clear();
        findConnectedGems(group, 4, 4);
        benchmark::DoNotOptimize(group.data());
    }
    state.counters["cells"] = static_cast<double>(group.size());
}
BENCHMARK(BM_GroupSearchOnABoardOfOneColour);

void BM_FindMoveWithoutMovesFirstCall(benchmark::State& state) {
    fillBoard(checkered);
    for (auto _ : state) {
        gBoardChangedSinceEvaluation = true;
        benchmark::DoNotOptimize(findMove());
    }
}
BENCHMARK(BM_FindMoveWithoutMovesFirstCall);

void BM_FindMoveWithoutMovesSecondCall(benchmark::State& state) {
    fillBoard(checkered);
    findMove();
    for (auto _ : state) {
        benchmark::DoNotOptimize(findMove());
    }
}
BENCHMARK(BM_FindMoveWithoutMovesSecondCall);

}  // namespace

BENCHMARK_MAIN();
