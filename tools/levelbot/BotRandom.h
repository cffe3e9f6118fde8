#pragma once

#include <cstdint>
#include <random>

// The random numbers of one play, in three streams: the strong source (new candies' types), the
// standard one (sleeping arrivals, and the sparks, which draw more or fewer numbers as frames
// are skipped or not) and the lookahead stream a searching player spends trying taps on copies
// of the board, so the candies of a play are the same however it is stepped and whatever the
// player tried. Installed as the platform's random hooks for the life of the object; one at a
// time, main thread.
namespace levelbot {

class BotRandom {
public:
    BotRandom();
    ~BotRandom();
    BotRandom(const BotRandom&) = delete;
    BotRandom& operator=(const BotRandom&) = delete;

    // Both streams start again from the play's seed.
    void reseed(std::uint64_t seed);

    // While one lives, the hooks draw from the lookahead stream.
    class Lookahead {
    public:
        explicit Lookahead(BotRandom& random) : random(random) { random.trying = true; }
        ~Lookahead() { random.trying = false; }
        Lookahead(const Lookahead&) = delete;
        Lookahead& operator=(const Lookahead&) = delete;

    private:
        BotRandom& random;
    };

private:
    std::mt19937& strong() { return trying ? trial : candies; }
    std::mt19937& standard() { return trying ? trial : others; }

    std::mt19937 candies;
    std::mt19937 others;
    std::mt19937 trial;
    bool trying = false;
};

// A seed for one play from the run's seed and the play's level, player and number.
std::uint64_t playSeed(std::uint64_t runSeed, int level, int player, int play);

}  // namespace levelbot
