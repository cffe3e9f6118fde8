#pragma once

#include <cstdint>
#include <string>

// The run the kill trial interrupts: the game headless with a fixed seed, its store at
// `storePath`, the classic bot playing `stages` stages from the main menu's classic entry. The
// game saves as it always does (stage ends, the store's own flushes). Answers the process's exit
// status; the same seed makes every run write the same things in the same order.
int playSavingRun(const std::string& storePath, int stages, std::uint32_t seed);
