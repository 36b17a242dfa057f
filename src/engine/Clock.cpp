/*
 * Serves wall time from the system clock or from a simulated start plus accumulated frame time,
 * chosen by one file-wide flag that both reading and advancing consult.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {
bool g_simulated = false;
int64_t g_start = 0;
double g_elapsed = 0.0;
}  // namespace

void Clock::useRealClock() { g_simulated = false; }

void Clock::useSimulated(int64_t startEpochSeconds) {
    g_simulated = true;
    g_start = startEpochSeconds;
    g_elapsed = 0.0;
}

bool Clock::isSimulated() { return g_simulated; }

void Clock::advance(double seconds) {
    if (g_simulated) g_elapsed += seconds;
}

double Clock::nowPrecise() {
    if (g_simulated) return double(g_start) + g_elapsed;
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

// Floor rounds toward minus infinity, so 99.9 reads as 99 and -0.5 as -1.
int64_t Clock::now() { return int64_t(std::floor(nowPrecise())); }

}  // namespace engine
