/*
 * Drives a cProfile through lives, level starts, wins, stock and switches, and checks both the
 * object in memory and the file it saves. A test calls play() to get a profile with a chosen level
 * and an empty list of bridge calls, edits fields or level records, then runs the calls under
 * test. Results are read from the public fields, from the analytics event names the bridge
 * collected, and from the saved XML. Time comes from the simulated engine clock, so waits and
 * level times are exact. StartLevel() has to come before WinLevel(), because it resets the death
 * count and notes the start time that the score is built from.
 */
#include <climits>
#include <filesystem>

#include "ProfileFixture.h"
#include "SaveCounter.h"

namespace {

// A profile after its first run, with the analytics gate open and a level chosen.
class Progression : public ProfileFixture {
protected:
    // Picks the level after startProfile() and clears the bridge calls last, so a test sees just
    // the events caused by its own calls. Table tests call this once per case.
    cProfile& play(int world, int level) {
        cProfile& p = startProfile();
        p.analyticsEnabled = true;
        p.curWorld = world;
        p.curLevel = level;
        bridge.calls.clear();
        return p;
    }
    // Reads the record held by the live profile, while savedLevel() and savedRoot() show what
    // reached the file. Comparing the two tells a change in memory from a saved one.
    pugi::xml_node record(int world, int level) { return profile->getLevelRecord(world, level); }
    // The attribute must already exist: pugixml returns an empty handle for a missing one, and
    // set_value() on that does nothing.
    static void set(pugi::xml_node n, const char* name, int v) { n.attribute(name).set_value(v); }
    int savedLife() { return savedRoot().child("PlayerBonus").attribute("Life").as_int(); }
};

// The limit is 31 * 60 = 1860 s: a wait of 1859 leaves 0 lives, 1860 gives 2. A refill raises Life
// to 2 and never lowers it, so 5 stays 5. With the clock set back 10 s, the unsigned difference is
// close to 2^32, far above the limit, and the lives come back at once.
TEST_F(Progression, LivesRefillAfterThirtyOneMinutesMeasuredUnsigned) {
    const struct {
        int life;
        int64_t waitedSeconds;  // now - TimeWait; negative: the clock was set back
        int expected;
    } cases[] = {
        {0, 1000, 0}, {0, 1859, 0}, {0, 1860, 2}, {0, 100000, 2}, {1, 1859, 1}, {1, 1860, 2},
        {2, 100000, 2}, {5, 100000, 5}, {0, -10, 2}, {1, -1, 2}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        cProfile& p = play(1, 1);
        p.Life = c.life;
        p.TimeWait = static_cast<int>(kNow - c.waitedSeconds);
        // Puts the starting Life in the file first, so the savedLife() check also holds for cases
        // where no refill happens.
        p.saveProgress();
        p.updateLifeFromeTime();
        EXPECT_EQ(p.Life, c.expected) << "life " << c.life << " waited " << c.waitedSeconds;
        EXPECT_EQ(savedLife(), c.expected) << "the refill is saved at once";
    }
}

TEST_F(Progression, RefillDifferenceWrapsAroundThe32BitClock) {
    // The wall clock beyond 2^31 seconds is kept in 32 bits; the unsigned difference still works.
    engine::Clock::useSimulated(int64_t(0x80000000) + 100);
    cProfile& p = play(1, 1);
    p.Life = 0;
    // Now is 2^31 + 100 and TimeWait is 2^31 - 1 - 1800, so the difference is 1901 and passes
    // 1860. In 32 signed bits the current time is already negative, and a signed comparison would
    // go wrong here.
    p.TimeWait = 0x7fffffff - 1800;  // 1901 s before now
    p.updateLifeFromeTime();
    EXPECT_EQ(p.Life, 2);
    p.Life = 0;
    p.TimeWait = 0x7fffffff;  // 101 s before now
    p.updateLifeFromeTime();
    EXPECT_EQ(p.Life, 0);
}

// Each minusLife() takes one life, stamps TimeWait with the current time, counts a death and
// saves. There is no floor at zero in memory or in the file: the second call stores -1. The floor
// is applied on loading, where the reopened profile reports 0.
TEST_F(Progression, MinusLifeStartsTheWaitAndIsSavedEvenBelowZero) {
    cProfile& p = play(1, 1);
    p.Life = 1;
    engine::Clock::advance(42);
    p.minusLife();
    EXPECT_EQ(p.Life, 0);
    EXPECT_EQ(p.TimeWait, int(kNow + 42));
    EXPECT_EQ(p.levelDeaths, 1);
    p.minusLife();
    EXPECT_EQ(p.Life, -1);
    EXPECT_EQ(p.levelDeaths, 2);
    EXPECT_EQ(savedLife(), -1);
    EXPECT_EQ(savedRoot().child("PlayerBonus").attribute("TimeWait").as_int(), int(kNow + 42));
    EXPECT_EQ(openProfile().Life, 0);
}

TEST_F(Progression, LivesAndGoldGrowWithoutLimitAndAreNotSavedHere) {
    cProfile& p = play(1, 1);
    const std::string before = TempDir::read(savedFile());
    p.pluslife(4);
    p.pluslife(4);
    p.plusGold(1);
    p.plusGold(250);
    // The new profile starts with 2 lives, so two gifts of 4 make 10. The refill level of 2 is no
    // upper limit.
    EXPECT_EQ(p.Life, 10);
    EXPECT_EQ(p.LevelGold, 251);
    EXPECT_EQ(TempDir::read(savedFile()), before);
}

// The sum is cut at 10, so 9 + 5 gives 10 and not 14. A negative n spends stock: 10 - 1 = 9 and 1
// - 1 = 0.
TEST_F(Progression, BonesAndWingsAreCappedAtTen) {
    const struct {
        int start, n, expected;
    } cases[] = {{10, 1, 10}, {10, -1, 9}, {3, 1, 4}, {9, 5, 10}, {0, 10, 10}, {1, -1, 0}};
    cProfile& p = play(1, 1);
    for (const auto& c : cases) {
        p.levelBones = c.start;
        p.levelWings = c.start;
        p.plusBone(c.n);
        p.plusWings(c.n);
        EXPECT_EQ(p.levelBones, c.expected) << c.start << " + " << c.n;
        EXPECT_EQ(p.levelWings, c.expected) << c.start << " + " << c.n;
    }
}

// StartLevel() copies the profile's Bones and Wings into the level's own counters, loads the best
// score and paths from the record, clears the deaths and stamps the start time. The play count
// goes up in levelCountPlay alone (4 becomes 5), while the record keeps 4 until WinLevel().
TEST_F(Progression, StartLevelPreparesTheLevelFromItsRecord) {
    cProfile& p = play(2, 3);
    set(record(2, 3), "best_points", 900);
    set(record(2, 3), "count_play", 4);
    p.Bones = 6;
    p.Wings = 2;
    p.levelDeaths = 5;
    p.Life = 0;
    // With the 3 s advance below, the wait is 2003 s, past the 1860 s limit, so the refill is due
    // when the level starts.
    p.TimeWait = int(kNow - 2000);
    engine::Clock::advance(3);
    p.StartLevel();

    EXPECT_EQ(p.Life, 2) << "the refill check runs first";
    EXPECT_EQ(p.levelDeaths, 0);
    EXPECT_EQ(p.levelBones, 6);
    EXPECT_EQ(p.levelWings, 2);
    EXPECT_EQ(p.levelBestPoints, 900);
    EXPECT_EQ(p.levelCountPlay, 5);
    EXPECT_EQ(p.levelPath, "levels/w2_l03_line.xml");
    EXPECT_EQ(p.libPath, "levels/w2_l03_lib.xml");
    EXPECT_EQ(p.levelStartTime, int(kNow + 3));
    EXPECT_EQ(bridge.eventNames(), std::vector<std::string>{"LevelStart_2_3"});
    EXPECT_EQ(bridge.calls[0].args[1], "1");
    EXPECT_EQ(record(2, 3).attribute("count_play").as_int(), 4) << "plays reach the file on a win";
}

// World 1 is left out of the event name, so level 12 there is LevelStart_12, while other worlds
// put their number before the level.
TEST_F(Progression, StartLevelEventNamesByWorld) {
    const struct {
        int world, level;
        const char* event;
    } cases[] = {{1, 1, "LevelStart_1"}, {1, 12, "LevelStart_12"}, {2, 8, "LevelStart_2_8"}, {3, 1, "LevelStart_3_1"}};
    for (const auto& c : cases) {
        cProfile& p = play(c.world, c.level);
        p.StartLevel();
        EXPECT_EQ(bridge.eventNames(), std::vector<std::string>{c.event});
    }
}

// Points are 10000 / (deaths + 1) + 100 * gold + the seconds left of 10000, never less than 0. For
// 3 deaths, 37 gold and 125 s that is 2500 + 3700 + 9875 = 16075. The division drops the
// remainder, so 2 deaths give 3333, and a time of 12000 s adds nothing instead of subtracting.
TEST_F(Progression, WinLevelPoints) {
    const struct {
        int deaths, gold, seconds, expected;
    } cases[] = {
        {0, 37, 125, 10000 + 3700 + 9875},
        {3, 37, 125, 2500 + 3700 + 9875},
        {2, 0, 0, 3333 + 10000},
        {0, 0, 12000, 10000},
        {0, 0, 10000, 10000},
        {0, 0, 9999, 10001},
        {9999, 0, 20000, 1},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(savedFile());  // no best score from the case before
        cProfile& p = play(1, 2);
        p.StartLevel();
        // Set after StartLevel(), which puts levelDeaths back to 0.
        p.levelDeaths = c.deaths;
        p.LevelGold = c.gold;
        engine::Clock::useSimulated(kNow + c.seconds);
        p.WinLevel();
        EXPECT_EQ(p.levelTime, c.seconds);
        EXPECT_EQ(p.levelPoints, c.expected) << c.deaths << " deaths, " << c.gold << " gold, " << c.seconds << " s";
        EXPECT_TRUE(p.newBest);
        EXPECT_EQ(savedLevel(1, 2).attribute("best_points").as_int(), c.expected);
        EXPECT_EQ(savedLevel(1, 2).attribute("count_dead").as_int(), c.deaths);
        // Puts the clock back so that the next case starts its level at kNow and c.seconds is
        // again the whole level time.
        engine::Clock::useSimulated(kNow);
    }
}

// Follows one win through each thing it writes. The death halves the first part of the score
// (5000) and 60 s leave 9940, which beats the old best of 100. The level's stock is written back
// to the profile: 3 + 1 bones, 1 - 1 wings. Level 5 goes from closed (0) to open (1), level 6
// stays closed, and the world keeps status 1 because level 4 is not its last.
TEST_F(Progression, WinLevelRecordsTheLevelOpensTheNextAndCommitsTheStock) {
    cProfile& p = play(2, 4);
    set(record(2, 4), "count_play", 6);
    set(record(2, 4), "best_points", 100);
    p.Bones = 3;
    p.Wings = 1;
    p.saveProgress();
    p.StartLevel();
    p.minusLife();
    p.plusBone(1);
    p.plusWings(-1);
    engine::Clock::advance(60);
    bridge.calls.clear();
    p.WinLevel();

    EXPECT_EQ(bridge.eventNames(), (std::vector<std::string>{"LevelEnd_2_4", "All_LevelEnd_4"}));
    EXPECT_TRUE(p.newBest);
    EXPECT_EQ(p.levelBestPoints, p.levelPoints);
    pugi::xml_node l = savedLevel(2, 4);
    EXPECT_EQ(l.attribute("status").as_int(), 2);
    EXPECT_EQ(l.attribute("count_dead").as_int(), 1);
    EXPECT_EQ(l.attribute("count_play").as_int(), 7);
    EXPECT_EQ(l.attribute("best_points").as_int(), 5000 + 9940);
    EXPECT_EQ(savedLevel(2, 5).attribute("status").as_int(), 1);
    EXPECT_EQ(savedLevel(2, 6).attribute("status").as_int(), 0);
    EXPECT_EQ(p.Bones, 4);
    EXPECT_EQ(p.Wings, 0);
    pugi::xml_node bonus = savedRoot().child("PlayerBonus");
    EXPECT_EQ(bonus.attribute("Bones").as_int(), 4);
    EXPECT_EQ(bonus.attribute("Wings").as_int(), 0);
    EXPECT_EQ(savedRoot().child("Progress").child("world_2").attribute("status").as_int(), 1);
}

// A win changes the level record, the next level or the world, and the stock, yet must replace the
// file once, so that no half-updated state is ever on disk.
TEST_F(Progression, AWinIsOneSave) {
    const struct {
        const char* name;
        int world, level;
    } cases[] = {{"first win opens the next level", 1, 1}, {"last level completes the world", 2, 8}};
    for (const auto& c : cases) {
        cProfile& p = play(c.world, c.level);
        p.StartLevel();
        // Counted after StartLevel(), so a save made there could not be mistaken for one made by
        // the win.
        const int before = renamesOnto("/datag.xml");
        p.WinLevel();
        EXPECT_EQ(renamesOnto("/datag.xml") - before, 1) << c.name;
        EXPECT_EQ(savedLevel(c.world, c.level).attribute("status").as_int(), 2) << c.name;
    }
    // The first case's result must still be in the file after the second case has saved.
    EXPECT_EQ(savedLevel(1, 2).attribute("status").as_int(), 1);
    EXPECT_EQ(savedRoot().child("Progress").child("world_2").attribute("status").as_int(), 2);
}

// Counters stop at the ends of int, because signed overflow is undefined in C++. Level stock
// starts from INT_MAX here, and adding 1 must bring it to kMaxLevelStock without overflowing on
// the way.
TEST_F(Progression, CountersAtTheEndOfTheRangeStayThere) {
    cProfile& p = play(1, 1);
    set(record(1, 1), "count_play", INT_MAX);
    p.Bones = INT_MAX;
    p.Wings = INT_MAX;
    // Set before StartLevel() and still expected at INT_MAX after plusGold(5), so starting a level
    // must not clear the gold.
    p.LevelGold = INT_MAX;
    p.Life = INT_MAX;
    p.StartLevel();
    EXPECT_EQ(p.levelCountPlay, INT_MAX);
    p.plusGold(5);
    p.pluslife(4);
    p.plusBone(1);
    p.plusWings(1);
    EXPECT_EQ(p.LevelGold, INT_MAX);
    EXPECT_EQ(p.Life, INT_MAX);
    EXPECT_EQ(p.levelBones, cProfile::kMaxLevelStock);
    EXPECT_EQ(p.levelWings, cProfile::kMaxLevelStock);
    p.Life = INT_MIN;
    p.minusLife();
    EXPECT_EQ(p.Life, INT_MIN);
    p.WinLevel();
    EXPECT_EQ(savedLevel(1, 1).attribute("count_play").as_int(), INT_MAX);
}

// plusBone() touches just the level's copy (2 becomes 7). The save made by minusLife() writes the
// profile's Bones, still 2, and the next StartLevel() copies that 2 again.
TEST_F(Progression, StockOfALevelNotWonIsForgotten) {
    cProfile& p = play(1, 1);
    p.Bones = 2;
    p.StartLevel();
    p.plusBone(5);
    p.minusLife();
    p.StartLevel();
    EXPECT_EQ(p.levelBones, 2);
    EXPECT_EQ(savedRoot().child("PlayerBonus").attribute("Bones").as_int(), 2);
}

// A new best has to be strictly higher: 30000 points beat 29999 but not 30000. Without a new best,
// both the record and levelBestPoints keep the old value.
TEST_F(Progression, TieWithTheBestIsNotANewBest) {
    const struct {
        int best;
        bool newBest;
    } cases[] = {{29999, true}, {30000, false}, {30001, false}};
    for (const auto& c : cases) {
        cProfile& p = play(1, 1);
        set(record(1, 1), "best_points", c.best);
        p.StartLevel();
        p.LevelGold = 100;  // 10000 + 10000 + 10000 in 0 s
        p.WinLevel();
        EXPECT_EQ(p.levelPoints, 30000);
        EXPECT_EQ(p.newBest, c.newBest) << c.best;
        EXPECT_EQ(savedLevel(1, 1).attribute("best_points").as_int(), c.newBest ? 30000 : c.best);
        EXPECT_EQ(p.levelBestPoints, c.newBest ? 30000 : c.best);
    }
}

// The return value says that a next level exists, not that it was closed before: it is true for
// all three statuses. A level already won (2) must not fall back to open (1).
TEST_F(Progression, OpenNextLevelOnlyEverRaisesAClosedLevel) {
    const struct {
        int status, expected;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}};
    for (const auto& c : cases) {
        cProfile& p = play(1, 5);
        set(record(1, 6), "status", c.status);
        EXPECT_TRUE(p.OpenNextLevel());
        EXPECT_EQ(record(1, 6).attribute("status").as_int(), c.expected);
        EXPECT_FALSE(p.isEndWorld());
    }
}

// World 2 ends at level 8, so OpenNextLevel() finds no record and returns false, and the win moves
// the world from status 1 to 2. A second win leaves it at 2, and world 1 is untouched.
TEST_F(Progression, WinningTheLastLevelCompletesTheWorldOnce) {
    cProfile& p = play(2, 8);
    EXPECT_TRUE(p.isEndWorld());
    EXPECT_FALSE(p.OpenNextLevel());
    p.StartLevel();
    p.WinLevel();
    EXPECT_EQ(savedRoot().child("Progress").child("world_2").attribute("status").as_int(), 2);
    EXPECT_EQ(savedLevel(2, 8).attribute("status").as_int(), 2);
    p.StartLevel();
    p.WinLevel();
    EXPECT_EQ(savedRoot().child("Progress").child("world_2").attribute("status").as_int(), 2);
    EXPECT_EQ(savedRoot().child("Progress").child("world_1").attribute("status").as_int(), 1);

    // Only a world in status 1 is completed.
    for (int status : {0, 3}) {
        p.getWorldRecord(2).attribute("status").set_value(status);
        p.WorldCompleate();
        EXPECT_EQ(p.getWorldRecord(2).attribute("status").as_int(), status);
    }
}

// NextLevel() sends the start event of the current level as well, then moves on and starts the
// next one, so an advance from 2:4 gives two events. On the last level the first event is still
// sent, but curLevel stays and the result is false.
TEST_F(Progression, NextLevelEvents) {
    const struct {
        int world, level;
        bool advances;
        std::vector<std::string> events;
    } cases[] = {
        {2, 4, true, {"LevelStart_2_4", "LevelStart_2_5"}},
        {1, 4, true, {"LevelStart_4", "LevelStart_5"}},
        {1, 12, false, {"LevelStart_12"}},
        {2, 8, false, {"LevelStart_2_8"}},
    };
    for (const auto& c : cases) {
        cProfile& p = play(c.world, c.level);
        EXPECT_EQ(p.NextLevel(), c.advances);
        EXPECT_EQ(bridge.eventNames(), c.events) << c.world << ":" << c.level;
        EXPECT_EQ(p.curLevel, c.advances ? c.level + 1 : c.level);
        if (c.advances) {
            char path[64];
            // Level numbers in paths are padded to two digits: after 2:4 the path is
            // levels/w2_l05_line.xml.
            std::snprintf(path, sizeof path, "levels/w%d_l%02d_line.xml", c.world, c.level + 1);
            EXPECT_EQ(p.levelPath, path);
        }
    }
}

// World 3 has no records. Empty pugixml handles read as 0 or an empty string, so the play count
// becomes 0 + 1 = 1, and writes through them are dropped. Even WinLevel() must not create a
// world_3 node.
TEST_F(Progression, MissingRecordsReadAsNothingAndWriteNothing) {
    cProfile& p = play(3, 1);  // the template has two worlds
    p.StartLevel();
    EXPECT_EQ(p.levelBestPoints, 0);
    EXPECT_EQ(p.levelCountPlay, 1);
    EXPECT_EQ(p.levelPath, "");
    EXPECT_EQ(p.libPath, "");
    EXPECT_TRUE(p.isEndWorld());
    EXPECT_FALSE(p.OpenNextLevel());
    EXPECT_FALSE(p.NextLevel());
    p.WinLevel();
    EXPECT_FALSE(savedRoot().child("Progress").child("world_3"));
}

TEST_F(Progression, SwitchesAreStoredAndSavedAtOnce) {
    const struct {
        const char* attribute;
        void (cProfile::*set)(bool);
        bool (cProfile::*get)() const;
    } cases[] = {
        {"PlayMusic", &cProfile::setMusicPlay, &cProfile::isMusicPlayEnable},
        {"PlaySound", &cProfile::setSoundPlay, &cProfile::isSoundPlayEnable},
        {"Vibration", &cProfile::setVibration, &cProfile::isVibrationEnable},
        {"LeftRight", &cProfile::setLeftRight, &cProfile::isLeftRightEnable},
    };
    for (const auto& c : cases) {
        // Setting true and then false means at least one of the two changes the value, whatever
        // the default is.
        for (bool on : {true, false}) {
            cProfile& p = play(1, 1);
            (p.*c.set)(on);
            EXPECT_EQ((p.*c.get)(), on) << c.attribute;
            // Compares the raw text, since as_bool() would also accept other spellings such as 1
            // or yes.
            EXPECT_STREQ(savedRoot().child("PlayerBonus").attribute(c.attribute).value(), on ? "true" : "false");
            EXPECT_EQ((openProfile().*c.get)(), on) << c.attribute;
        }
    }
}

}  // namespace
