#pragma once
// Problems the player must hear about: a profile that cannot be read or saved, an output file
// that cannot be written. Each is one line on stderr; the command that ran the game exits
// non-zero when any was reported, because the run did not do everything it was asked.
#include <string>

namespace engine {

class Diagnostics {
public:
    // Prints "egg: <line>" on stderr. The same line is printed once per run.
    static void error(const std::string& line);
    // Prints "egg: <line>" on stderr for something handled without loss (a damaged profile
    // kept aside); not counted as an error.
    static void notice(const std::string& line);
    // Errors reported since the start of the run (or the last reset).
    static int errorCount();
    static void reset();
};

}  // namespace engine
