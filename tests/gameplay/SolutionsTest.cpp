// Every level with a solution script is won by it: the script is played headless on a fresh
// save folder and the run must send "LevelEnd_<level key>".
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/EggRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Solution {
    int world = 0, level = 0;
    std::string path;
};

// Files whose whole name does not fit the pattern are skipped, and a missing folder gives an empty
// list.
std::vector<Solution> solutions() {
    std::vector<Solution> out;
    const std::regex name(R"(w(\d+)_l(\d+)\.input)");
    const fs::path dir = fs::path(EGG_SOURCE_DIR) / "tests" / "solutions";
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::smatch m;
        const std::string file = e.path().filename().string();
        if (!std::regex_match(file, m, name)) continue;
        // stoi drops leading zeros, so w1_l03.input becomes world 1, level 3.
        out.push_back({std::stoi(m[1]), std::stoi(m[2]), e.path().string()});
    }
    // Directory order is unspecified; sorting by number keeps the playing order the same on every
    // machine.
    std::sort(out.begin(), out.end(),
              [](const Solution& a, const Solution& b) { return a.world != b.world ? a.world < b.world : a.level < b.level; });
    return out;
}

// World 1 uses the bare level number: (1, 3) gives "3", while (2, 16) gives "2_16".
std::string levelKey(int world, int level) {
    return world == 1 ? std::to_string(level) : std::to_string(world) + "_" + std::to_string(level);
}

}  // namespace

TEST(Solutions, EveryScriptWinsItsLevel) {
    const std::vector<Solution> all = solutions();
    for (const Solution& s : all) {
        SCOPED_TRACE(s.path);
        // Made inside the loop so that no script sees the progress or events of the one before.
        TempDir save("egg_solution");
        const std::string events = (save.path() / "events.jsonl").string();
        // The fixed clock and seed make a run repeatable, and the frame count bounds it.
        EggResult r = runEgg("run --content " + shellQuote(EGG_SOURCE_DIR "/content") + " --save " +
                             shellQuote(save.str()) + " --now 1700000000 --seed 1 --frames 36000 --level " +
                             std::to_string(s.world) + ":" + std::to_string(s.level) + " --input " +
                             shellQuote(s.path) + " --events " + shellQuote(events));
        // A failed run ends the whole test here, while a level that is merely not won lets the
        // remaining scripts play.
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string ev = readFile(events);
        const std::string key = levelKey(s.world, s.level);
        // The closing quote is part of the search, so key "1" does not match "LevelEnd_10".
        EXPECT_NE(ev.find("\"name\":\"LevelEnd_" + key + "\""), std::string::npos) << "level " << key << " not won";
    }
}
