// The menus driven the way a player does, through the egg command and an input script.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/EggRun.h"
#include "support/TempDir.h"

namespace {

struct Scenario {
    // Members are built in the order declared, so dir has to come before the paths made from it.
    TempDir dir{"egg_menus1_run"};
    std::string save = (dir.path() / "save").string();
    std::string input = (dir.path() / "input.txt").string();
    std::string events = (dir.path() / "events.jsonl").string();
    std::string state = (dir.path() / "state.json").string();

    EggResult run(const std::string& script, int frames) {
        // The unnamed stream closes at the end of this statement, so the script is fully written
        // before the command reads it.
        std::ofstream(input) << script;
        return runEgg("run --save " + shellQuote(save) + " --frames " + std::to_string(frames) + " --input " +
                      shellQuote(input) + " --events " + shellQuote(events) + " --state " + shellQuote(state));
    }
};

// Matches the log's raw text, so the key order and the lack of spaces must stay as the writer
// makes them.
bool hasEvent(const std::string& log, const std::string& name, const std::string& value) {
    return log.find("\"type\":\"event\",\"name\":\"" + name + "\",\"value\":\"" + value + "\"") != std::string::npos;
}

}  // namespace

TEST(SeasonMenuScenario, EasyButtonThenFirstIconStartsLevelOne) {
    Scenario s;
    // Each script line begins with the frame at which it acts: the icons get 40 frames to appear
    // after the first tap.
    EggResult r = s.run("130 tap 797 250\n170 tap 430 670\n", 200);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string log = readFile(s.events);
    EXPECT_TRUE(hasEvent(log, "kivStart", "0")) << log;
    EXPECT_NE(log.find("\"name\":\"LevelStart_1\""), std::string::npos) << log;
    const std::string st = readFile(s.state);
    EXPECT_NE(st.find("\"CountPlay\":1,\"curWorld\":1,\"curLevel\":1"), std::string::npos) << st;
}

TEST(SeasonMenuScenario, DragEndingOnTheIconStartsNothing) {
    Scenario s;
    // Two steps of 3 units make 6, beyond the 5 that still count as a click.
    EggResult r = s.run(
        "130 tap 797 250\n"
        "170 down 1 430 670\n171 move 1 433 670\n172 move 1 436 670\n173 up 1 436 670\n",
        200);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string log = readFile(s.events);
    EXPECT_EQ(log.find("kivStart"), std::string::npos) << log;
    EXPECT_NE(readFile(s.state).find("\"CountPlay\":0"), std::string::npos);
}
