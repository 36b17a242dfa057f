#pragma once
// The one random generator of the game. Seeded, so a run is repeatable.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void seed(uint32_t s);
    // A non-negative random integer in [0, 2^31 - 1].
    static int randInt();
    // A float in [0, 1).
    static float rand01();
    // A float in [-1, 1).
    static float randMinus1_1();

private:
    static std::mt19937& gen();
};

}  // namespace engine
