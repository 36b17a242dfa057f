// A player's progress survives the process being killed at any moment: at every step of the
// saves of a first run (each in a fresh folder), and at random points of play in one save
// folder played on through all the kills, as a player would. After each kill the profile
// parses, keeps everything saved before it, and never shows a won level whose next level is
// still locked.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Progress {
    bool exists = false;
    int countPlay = 0, level1 = 0, level2 = 0;
};

// Starts egg with `args` and the environment additions; returns its process id.
pid_t spawnEgg(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    std::string cmd = EGG_COMMAND;
    argv.push_back(cmd.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
    ::execv(cmd.c_str(), argv.data());
    _exit(127);
}

int waitFor(pid_t pid) {
    int st = 0;
    ::waitpid(pid, &st, 0);
    return st;
}

Progress readProgress(const std::string& file, std::string& problem) {
    Progress p;
    if (!fs::exists(file)) return p;
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str()) || !doc.child("main")) {
        problem = "the profile does not parse";
        return p;
    }
    pugi::xml_node main = doc.child("main");
    p.exists = true;
    p.countPlay = main.child("PlayerBonus").attribute("CountPlay").as_int();
    pugi::xml_node world = main.child("Progress").child("world_1");
    p.level1 = world.child("level_1").attribute("status").as_int();
    p.level2 = world.child("level_2").attribute("status").as_int();
    if (!main.child("Setting") || !main.child("PlayerBonus") || !world) problem = "the profile lost elements";
    return p;
}

}  // namespace

TEST(Durability, ProgressSurvivesAHundredKills) {
    TempDir dir("egg_kill");
    const std::string save = dir.str() + "/save";
    const std::string profile = save + "/datag.xml";
    const std::vector<std::string> args = {"run", "--content", EGG_SOURCE_DIR "/content", "--save", save,
                                           "--now", "1700000000", "--level", "1:1", "--input",
                                           EGG_SOURCE_DIR "/tests/solutions/w1_l01.input", "--frames", "1300"};
    double probeMs = 0;
    // How long an undisturbed run takes here (the play is cut at random points within it),
    // measured in a folder of its own.
    {
        TempDir probe("egg_kill");
        std::vector<std::string> a = args;
        a[4] = probe.str();
        const auto t0 = std::chrono::steady_clock::now();
        const int st = waitFor(spawnEgg(a, {}));
        ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        RecordProperty("undisturbed_run_ms", int(ms));
        probeMs = ms;
    }
    const std::vector<std::string> shim = {"LD_PRELOAD=" EGG_KILL_SHIM, "ASAN_OPTIONS=verify_asan_link_order=0"};
    const char* steps[] = {"sync", "rename", "after"};
    std::mt19937 random(20261225);
    Progress before;
    int killed = 0;
    // Runs go on until a hundred were killed (a run cut late may end before its kill).
    for (int i = 0; killed < 100 && i < 300; ++i) {
        std::string how;
        int st = 0;
        if (i % 2 == 0) {
            // At one step of one of the three saves of a first run (a fresh folder): the first
            // start, the play count, and the first win with all it changes.
            TempDir fresh("egg_kill");
            const std::string freshSave = fresh.str() + "/save";
            std::vector<std::string> a = args;
            a[4] = freshSave;
            const int n = 1 + (i / 2) % 3;
            const char* step = steps[(i / 6) % 3];
            std::vector<std::string> env = shim;
            env.push_back("EGG_KILL_SAVE=" + std::to_string(n));
            env.push_back(std::string("EGG_KILL_STEP=") + step);
            how = "first run, save " + std::to_string(n) + " at " + step;
            st = waitFor(spawnEgg(a, env));
            std::string problem;
            const Progress p = readProgress(freshSave + "/datag.xml", problem);
            ASSERT_EQ(problem, "") << how;
            // Every save that completed before the kill is on the disk.
            EXPECT_EQ(p.exists, n > 1 || std::string(step) == "after") << how;
            if (p.level1 == 2) {
                EXPECT_GE(p.level2, 1) << how << ": won, next still locked";
            }
        } else {
            // At a random moment of play, in the folder played on through every kill.
            const int us = int(std::uniform_real_distribution<double>(0.0, 0.9)(random) * probeMs * 1000.0);
            how = "after " + std::to_string(us) + " us of play";
            const pid_t pid = spawnEgg(args, {});
            std::this_thread::sleep_for(std::chrono::microseconds(us));
            ::kill(pid, SIGKILL);
            st = waitFor(pid);
            std::string problem;
            const Progress now = readProgress(profile, problem);
            ASSERT_EQ(problem, "") << "kill " << i << ", " << how;
            EXPECT_FALSE(fs::exists(profile + ".bad")) << "kill " << i << ", " << how;
            if (before.exists) {
                ASSERT_TRUE(now.exists) << "kill " << i << ", " << how << ": the profile is gone";
                EXPECT_GE(now.countPlay, before.countPlay) << "kill " << i << ", " << how;
                EXPECT_GE(now.level1, before.level1) << "kill " << i << ", " << how;
                EXPECT_GE(now.level2, before.level2) << "kill " << i << ", " << how;
            }
            if (now.level1 == 2) {
                EXPECT_GE(now.level2, 1) << "kill " << i << ", " << how << ": won, next still locked";
            }
            before = now;
        }
        if (WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) ++killed;
    }
    // The kills did happen, and the play went on between them: the level was won.
    EXPECT_EQ(killed, 100);
    const int st = waitFor(spawnEgg(args, {}));
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
    std::string problem;
    const Progress last = readProgress(profile, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(last.level1, 2);
    EXPECT_EQ(last.level2, 1);
    EXPECT_GT(last.countPlay, before.countPlay);
}
