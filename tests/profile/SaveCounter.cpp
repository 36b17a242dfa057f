#include "SaveCounter.h"

#include <fcntl.h>
#include <stdio.h>

#include <map>
#include <mutex>

namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::map<std::string, int>& targets() {
    static std::map<std::string, int> t;
    return t;
}
}  // namespace

// Stands in for the C library's rename in this program (the code under test calls
// std::rename); renameat does the work.
extern "C" int rename(const char* from, const char* to) {
    {
        std::lock_guard<std::mutex> g(lock());
        targets()[to] += 1;
    }
    return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

int renamesOnto(const std::string& suffix) {
    std::lock_guard<std::mutex> g(lock());
    int n = 0;
    for (const auto& [path, count] : targets())
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            n += count;
    return n;
}
