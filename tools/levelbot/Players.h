#pragma once

#include "passmode/LevelBoard.h"

// The two players the bot plays each level with. Both look only at what a player sees on a
// still board and answer the cell to tap (−1 when no group can be tapped).
namespace levelbot {

class BotRandom;

enum class PlayerKind : int { Greedy = 0, Search = 1 };
constexpr int kPlayerKinds = 2;
const char* playerName(PlayerKind kind);

// The largest group, groups that count towards an unmet target first.
int chooseGreedy(const passmode::LevelBoard& board);

// Tries each group on a copy of the board (the game's own rules), lets the copy come to rest and
// scores it by the targets' progress, the pieces and groups it leaves and the score; the best
// few are looked at one tap deeper. Its trial taps draw their random numbers from the
// lookahead stream.
class SearchPlayer {
public:
    explicit SearchPlayer(BotRandom& random) : random(random) {}
    int choose(const passmode::LevelBoard& board);

private:
    BotRandom& random;
};

}  // namespace levelbot
