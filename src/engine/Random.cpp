/*
 * Draws play and looks from two separately held Mersenne Twister states, which seed() sets
 * together.
 */
#include "engine/Random.h"

namespace engine {

std::mt19937& Random::gen() {
    static std::mt19937 g(1u);
    return g;
}

uint32_t& Random::runSeed() {
    static uint32_t s = 1u;
    return s;
}

std::mt19937& Random::looksGen() {
    static std::mt19937 g(1u ^ kLooksSalt);
    return g;
}

void Random::seed(uint32_t s) {
    runSeed() = s;
    gen().seed(s);
    looksGen().seed(s ^ kLooksSalt);
}

// The looks sequence runs on untouched.
void Random::reseedFor(uint32_t salt) { gen().seed(runSeed() + salt * 0x9E3779B9u); }

int Random::randInt() { return int(gen()() >> 1); }

// A float holds 24 bits exactly, so the result cannot round up to 1.
float Random::rand01() { return float(gen()() >> 8) * (1.0f / 16777216.0f); }

float Random::randMinus1_1() { return rand01() * 2.f - 1.f; }

float Random::looksMinus1_1() { return float(looksGen()() >> 8) * (2.0f / 16777216.0f) - 1.f; }

}  // namespace engine
