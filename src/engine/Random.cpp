#include "engine/Random.h"

namespace engine {

std::mt19937& Random::gen() {
    static std::mt19937 g(1u);
    return g;
}

void Random::seed(uint32_t s) { gen().seed(s); }

int Random::randInt() { return int(gen()() >> 1); }

float Random::rand01() { return float(gen()() >> 8) * (1.0f / 16777216.0f); }

float Random::randMinus1_1() { return rand01() * 2.f - 1.f; }

}  // namespace engine
