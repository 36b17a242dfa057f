#pragma once
// The wall clock of the game (seconds since 1970). Either the real clock, or a simulated one
// that starts at a given time and advances with the frame time (deterministic runs).
#include <cstdint>

namespace engine {

class Clock {
public:
    static void useRealClock();
    static void useSimulated(int64_t startEpochSeconds);
    static bool isSimulated();
    // Advances the simulated clock (called by the director every frame).
    static void advance(double seconds);
    // Whole seconds since 1970.
    static int64_t now();
    // Seconds since 1970 with the fraction.
    static double nowPrecise();
};

}  // namespace engine
