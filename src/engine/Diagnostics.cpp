/*
 * Writes problem lines to stderr, each distinct text once, and counts the errors. Errors and
 * notices share one set of printed lines, so a text printed by either is not repeated by the other
 * until a reset.
 */
#include "engine/Diagnostics.h"

#include <cstdio>
#include <set>

namespace engine {

namespace {
struct State {
    std::set<std::string> printed;
    int count = 0;
};
State& state() {
    static State s;
    return s;
}
// A run that fails every save would otherwise repeat the same line every frame.
constexpr size_t kMaxDistinctLines = 64;
}  // namespace

void Diagnostics::error(const std::string& line) {
    State& s = state();
    // Counted before the duplicate check, so repeats and lines past the limit still add up.
    ++s.count;
    if (s.printed.size() >= kMaxDistinctLines || !s.printed.insert(line).second) return;
    std::fprintf(stderr, "egg: %s\n", line.c_str());
    std::fflush(stderr);
}

void Diagnostics::notice(const std::string& line) {
    State& s = state();
    if (s.printed.size() >= kMaxDistinctLines || !s.printed.insert(line).second) return;
    std::fprintf(stderr, "egg: %s\n", line.c_str());
    std::fflush(stderr);
}

int Diagnostics::errorCount() { return state().count; }

void Diagnostics::reset() {
    state().printed.clear();
    state().count = 0;
}

}  // namespace engine
