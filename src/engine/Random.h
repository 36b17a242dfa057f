#pragma once
// The one random generator of the game. Seeded, so a run is repeatable.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void seed(uint32_t s);
    // Starts a sequence of its own for one part of a run (a level): the same run seed and salt
    // always give the same numbers, whatever was drawn before.
    static void reseedFor(uint32_t salt);
    // A non-negative random integer in [0, 2^31 - 1].
    static int randInt();
    // A float in [0, 1).
    static float rand01();
    // A float in [-1, 1).
    static float randMinus1_1();
    // A float in [-1, 1) from a second sequence for what only changes the looks (particles):
    // how many particles the screens emit never changes what the game draws for play.
    static float looksMinus1_1();

private:
    static std::mt19937& gen();
    static uint32_t& runSeed();
    static std::mt19937& looksGen();
    static constexpr uint32_t kLooksSalt = 0x5bd1e995u;
};

}  // namespace engine
