// The desktop's designer tools that need no window: the watch of a level's files and the
// solution candidate written from a session.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/headless/InputScript.h"
#include "engine/FileUtils.h"
#include "platform/sdl/LevelWatcher.h"
#include "platform/sdl/SdlPlayer.h"
#include "support/EggRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Polls the watcher like the play loop does, for up to `seconds`; true once it reports.
bool reports(LevelWatcher& w, double& clock, double seconds) {
    for (double end = clock + seconds; clock < end; clock += 0.02) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (w.changed(clock)) return true;
    }
    return false;
}

enum Edit { InPlace, RenamedOver, OtherFile, Removed };

struct WatchCase {
    bool polling;
    Edit edit;
    bool reported;
};

class Watch : public ::testing::TestWithParam<WatchCase> {};

}  // namespace

TEST_P(Watch, ReportsEditsOfWatchedFilesOnly) {
    const WatchCase c = GetParam();
    TempDir dir("egg_watcher");
    const fs::path line = dir.path() / "line.xml", other = dir.path() / "other.xml";
    write(line, "<Board/>");
    write(other, "<Board/>");
    LevelWatcher w;
    w.watch({line.string()}, c.polling);
#ifdef __linux__
    EXPECT_EQ(w.usesInotify(), !c.polling);
#endif
    double clock = 0.0;
    EXPECT_FALSE(reports(w, clock, 0.4));  // nothing happened yet
    // Modification times can be coarse: the edit also changes the size.
    switch (c.edit) {
        case InPlace: write(line, "<Board><Line/></Board>"); break;
        case RenamedOver:
            write(dir.path() / "line.xml.tmp", "<Board><Line/></Board>");
            fs::rename(dir.path() / "line.xml.tmp", line);
            break;
        case OtherFile: write(other, "<Board><Line/></Board>"); break;
        case Removed: fs::remove(line); break;
    }
    EXPECT_EQ(reports(w, clock, 1.0), c.reported);
    // Once: a second report needs a second edit.
    EXPECT_FALSE(reports(w, clock, 0.4));
}

INSTANTIATE_TEST_SUITE_P(Cases, Watch,
                         ::testing::Values(WatchCase{false, InPlace, true}, WatchCase{false, RenamedOver, true},
                                           WatchCase{false, OtherFile, false}, WatchCase{false, Removed, true},
                                           WatchCase{true, InPlace, true}, WatchCase{true, RenamedOver, true},
                                           WatchCase{true, OtherFile, false}, WatchCase{true, Removed, true}));

// The files of a level: its two files and the content files they name that exist.
TEST(LevelWatcherFiles, TheLevelsFilesAndWhatTheyName) {
    engine::FileUtils::getInstance().setContentRoot(EGG_SOURCE_DIR "/content");
    const std::string hd = EGG_SOURCE_DIR "/content/hd/";
    const std::string lib = engine::FileUtils::getInstance().fullPathForFilename("levels/w1_l01_lib.xml");
    const std::string line = engine::FileUtils::getInstance().fullPathForFilename("levels/w1_l01_line.xml");
    const std::vector<std::string> files = LevelWatcher::filesOf(lib, line);
    auto has = [&](const std::string& suffix) {
        for (const std::string& f : files)
            if (f.size() >= suffix.size() && f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has("levels/w1_l01_lib.xml"));
    EXPECT_TRUE(has("levels/w1_l01_line.xml"));
    int textures = 0;
    for (const std::string& f : files) {
        EXPECT_TRUE(fs::exists(f)) << f;
        textures += f.find("/textures/") != std::string::npos;
    }
    EXPECT_GT(textures, 0);
}

// A candidate holds the level's part of the session, moved so that the level starts where a
// fresh save starts it, with the keys held at the restart pressed again and a quit at the end.
TEST(SolutionCandidate, TrimmedToTheLevelAndMovedToItsStart) {
    std::vector<InputEvent> all;
    std::string error;
    ASSERT_TRUE(InputScript::parse("50 key left down\n"
                                   "60 key right down\n"
                                   "70 key left up\n"
                                   "400 key space down\n"
                                   "402 key space up\n"
                                   "500 key right up\n"
                                   "900 key x down\n",
                                   all, error))
        << error;
    TempDir dir("egg_candidate");
    const std::string path = (dir.path() / "c.input").string();
    RunOptions options;
    options.world = 1;
    options.level = 12;
    options.seed = 5;
    options.now = 1700000000;
    // The level restarted at frame 300; the candidate is saved at frame 600.
    ASSERT_TRUE(SdlPlayer::writeScript(path, all, 300, 600, 121, options, true, error)) << error;
    const std::string text = readFile(path);
    EXPECT_NE(text.find("# level-start 121\n"), std::string::npos) << text;
    EXPECT_NE(text.find("--level 1:12"), std::string::npos) << text;
    std::vector<InputEvent> got;
    ASSERT_TRUE(InputScript::parse(text, got, error)) << error;
    const std::string lines = InputScript::format(got);
    EXPECT_EQ(lines, "121 key right down\n"
                     "221 key space down\n"
                     "223 key space up\n"
                     "321 key right up\n"
                     "421 quit\n");
}
