// Every boss fought for real: `egg run` plays the boss's arena of tests/bosses/data (a level
// of world 1, arena_T.xml for the boss of line type T) from arena_T.input, which beats the boss
// with the skull's bones and stomps. During the fight the boss bar is up and the boss's own
// music plays; at the end the bar is empty, the exit that link 666 opened has been entered,
// and the level's music is back.
#include <gtest/gtest.h>

#include <string>

#include "support/EggRun.h"
#include "support/TempDir.h"

namespace {

const std::string kContent = std::string(EGG_SOURCE_DIR) + "/tests/bosses/data";

struct Arena {
    const char* label;
    int level;       // world 1
    int type;        // the boss's line type
    int duringFight; // a frame in the middle of the fight
    int frames;      // the run's length (the script quits before)
};

void PrintTo(const Arena& a, std::ostream* os) { *os << a.label; }

const Arena kArenas[] = {
    {"rolling", 1, 22, 1500, 2800},
    {"flyer", 2, 23, 1000, 2200},
    {"summoner", 3, 24, 2000, 2900},
    {"bull", 4, 25, 5000, 7900},
    {"witch", 5, 37, 400, 1400},
    {"gunner", 6, 33, 400, 1200},
    {"vanishing", 7, 35, 400, 1400},
    {"ogre", 8, 36, 400, 1500},
};

struct Session {
    EggResult result;
    std::string events, state;
};

class ArenaScenarioTest : public ::testing::TestWithParam<Arena> {
protected:
    Session run(const TempDir& dir, int frames) {
        const Arena& a = GetParam();
        const std::string input = kContent + "/arena_" + std::to_string(a.type) + ".input";
        const std::string args = "run --content " + shellQuote(kContent) + " --save " + shellQuote(dir.str() + "/save") +
                                 " --level 1:" + std::to_string(a.level) + " --frames " + std::to_string(frames) +
                                 " --input " + shellQuote(input) + " --events " + shellQuote(dir.str() + "/events.jsonl") +
                                 " --state " + shellQuote(dir.str() + "/state.json");
        Session s;
        s.result = runEgg(args);
        s.events = readFile(dir.str() + "/events.jsonl");
        s.state = readFile(dir.str() + "/state.json");
        return s;
    }
    static size_t at(const std::string& text, const std::string& what) { return text.find(what); }
};

TEST_P(ArenaScenarioTest, TheScriptBeatsTheBossAndLeavesThroughTheExit) {
    const Arena& a = GetParam();
    const std::string level = std::to_string(a.level);
    const std::string start = "\"name\":\"kivBoss_Start_1_" + level + "\"";
    const std::string end = "\"name\":\"LevelEnd_" + level + "\",\"value\":\"1\"";

    TempDir fight("egg_boss_fight");
    const Session mid = run(fight, a.duringFight);
    ASSERT_EQ(mid.result.status, 0) << mid.result.output;
    EXPECT_NE(at(mid.events, start), std::string::npos) << "the fight has started\n" << mid.events;
    EXPECT_EQ(at(mid.events, end), std::string::npos);
    EXPECT_NE(at(mid.state, "\"bossActive\":true"), std::string::npos) << mid.state;
    EXPECT_EQ(at(mid.state, "\"bossBar\":0.0,"), std::string::npos) << "the boss still has life\n" << mid.state;
    EXPECT_NE(at(mid.state, "sounds/boss.wav"), std::string::npos) << "its own music plays\n" << mid.state;
    EXPECT_EQ(at(mid.events, "kivMinusLife"), std::string::npos) << "the skull has not died\n" << mid.events;

    TempDir won("egg_boss_won");
    const Session s = run(won, a.frames);
    ASSERT_EQ(s.result.status, 0) << s.result.output;
    ASSERT_NE(at(s.events, start), std::string::npos) << s.events;
    ASSERT_NE(at(s.events, end), std::string::npos) << "the level is won\n" << s.events;
    EXPECT_LT(at(s.events, start), at(s.events, end));
    EXPECT_EQ(at(s.events, "kivMinusLife"), std::string::npos) << "won without a death\n" << s.events;
    EXPECT_NE(at(s.state, "\"bossBar\":0.0,"), std::string::npos) << "the bar is empty\n" << s.state;
    EXPECT_EQ(at(s.state, "sounds/boss.wav"), std::string::npos) << "the level's music is back\n" << s.state;
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaScenarioTest, ::testing::ValuesIn(kArenas),
                         [](const ::testing::TestParamInfo<Arena>& i) { return std::string(i.param.label); });

}  // namespace
