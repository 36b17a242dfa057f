/*
 * Runs the egg command as a user would and judges it from outside, by its exit status, its output
 * and the files it leaves behind. The tests build a command line around a temporary save folder,
 * run it, then search the saved profile, the event log, the state file or the sound mix for
 * expected text. What a run saves is the starting point of the next one in the same folder: tests
 * of a return use one folder twice, and tests that compare runs take a new one each time. The
 * remaining tests hand the command bad options, damaged files or impossible paths and expect a
 * clear message instead of a crash.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/EggRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The shipped content folder, quoted because the source path may contain spaces.
std::string content() { return shellQuote(EGG_SOURCE_DIR "/content"); }

// Fixes the clock but not the seed; a test that needs one passes it in extra. Calling it again
// with the same save folder makes the next run a return visit.
std::string run(const TempDir& save, const std::string& extra) {
    return "run --content " + content() + " --save " + shellQuote(save.str()) + " --now 1700000000 " + extra;
}

// Counts occurrences, not lines: a line that holds the needle twice adds two. The search resumes
// one character after each find, so overlapping matches count as well.
int countLines(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1)) ++n;
    return n;
}

}  // namespace

// Arguments, the expected exit status, and a text that the output must contain.
struct UsageCase {
    const char* args;
    int status;
    const char* says;
};

class EggUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(EggUsage, ExitStatusAndMessage) {
    EggResult r = runEgg(GetParam().args);
    EXPECT_EQ(r.status, GetParam().status) << r.output;
    EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
}

// Help and version succeed with 0, a command line that cannot be understood gives 2, and a
// well-formed one that names a missing folder gives 1. No arguments at all counts as misuse,
// although it prints the usage too.
INSTANTIATE_TEST_SUITE_P(Cases, EggUsage,
                         ::testing::Values(UsageCase{"--version", 0, "egg "}, UsageCase{"--help", 0, "usage: egg"},
                                           UsageCase{"run --help", 0, "--frames"}, UsageCase{"", 2, "usage"},
                                           UsageCase{"fly", 2, "unknown command"},
                                           UsageCase{"run --frames x", 2, "bad frame count"},
                                           UsageCase{"run --nope", 2, "unknown option '--nope'"},
                                           UsageCase{"run --content /no/such/dir", 1, "does not exist"}));

TEST(EggRun, BadInputScriptNamesFileAndLine) {
    TempDir dir("egg_cli");
    const std::string script = (dir.path() / "bad.input").string();
    std::ofstream(script) << "0 tap 1 1\n1 wiggle\n";
    EggResult r = runEgg(run(dir, "--input " + shellQuote(script)));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find(script + ":2:"), std::string::npos) << r.output;
}

TEST(EggRun, FirstRunThenReturn) {
    TempDir save("egg_cli");
    const std::string events = (save.path() / "ev1.jsonl").string();
    // 200 frames, because a first run spends 120 on start-up and logs its event no earlier than
    // that.
    EggResult r = runEgg(run(save, "--lang fr --frames 200 --events " + shellQuote(events)));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string profile = readFile((save.path() / "datag.xml").string());
    EXPECT_NE(profile.find("FistRun=\"0\""), std::string::npos);
    EXPECT_NE(profile.find("Lang=\"4\""), std::string::npos);
    const std::string ev = readFile(events);
    EXPECT_EQ(countLines(ev, "\"kivAppRun\""), 1) << ev;
    EXPECT_EQ(countLines(ev, "screenview"), 0);
    EXPECT_EQ(countLines(ev, "kivFirstRun"), 0);
    EXPECT_EQ(countLines(ev, "kivReturn"), 0);
    // At frame 120 or later.
    const size_t name = ev.find("\"kivAppRun\"");
    // Searches backwards from the event's name to the start of the same record. The text {"frame":
    // is 9 characters long, so the number begins at at + 9, and stol stops at the comma after it.
    const size_t at = ev.rfind("{\"frame\":", name);
    ASSERT_NE(at, std::string::npos);
    EXPECT_GE(std::stol(ev.substr(at + 9)), 120);

    const std::string events2 = (save.path() / "ev2.jsonl").string();
    // The same save folder again: the profile now says that the first run is over, so the return
    // is logged at once, in frame 0.
    r = runEgg(run(save, "--frames 200 --events " + shellQuote(events2)));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string ev2 = readFile(events2);
    EXPECT_NE(ev2.find("{\"frame\":0,\"type\":\"event\",\"name\":\"kivReturn\",\"value\":\"0\"}"), std::string::npos)
        << ev2;
    EXPECT_EQ(countLines(ev2, "kivAppRun"), 0);
}

// Run from another folder with a relative save folder, as a player types it: the second run
// reads back what the first one saved.
TEST(EggRun, RelativeSaveFolderIsReadBack) {
    TempDir work("egg_cli");
    const std::string cd = "cd " + shellQuote(work.str()) + " && ";
    // The && keeps egg from running in the wrong folder if cd fails.
    const std::string base = cd + shellQuote(EGG_COMMAND) + " run --content " + content() + " --save rel/dir --now 1700000000 ";
    // Starts the shell itself so that cd and egg share one command. 2>&1 puts error messages into
    // the output, which the assertions print when a run fails.
    auto egg = [](const std::string& cmd) {
        EggResult r;
        std::FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
        char buf[4096];
        size_t n;
        while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
        const int st = p ? ::pclose(p) : -1;
        // A run that could not be started or was ended by a signal has no exit status and gives
        // -1, which cannot be taken for success.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    };
    EggResult r = egg(base + "--level 1:1 --frames 300 --state s1.json");
    ASSERT_EQ(r.status, 0) << r.output;
    const fs::path saved = work.path() / "rel/dir/datag.xml";
    const std::string first = readFile(saved.string());
    ASSERT_NE(first.find("<main"), std::string::npos);
    EXPECT_NE(readFile((work.path() / "s1.json").string()).find("\"CountPlay\":1"), std::string::npos);

    // No level this time: the play count of 1 can only come from the profile that the first run
    // saved.
    r = egg(base + "--frames 5 --events e2.jsonl --state s2.json");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string ev = readFile((work.path() / "e2.jsonl").string());
    EXPECT_EQ(countLines(ev, "\"kivReturn\""), 1) << ev;
    EXPECT_EQ(countLines(ev, "kivAppRun"), 0) << ev;
    const std::string state = readFile((work.path() / "s2.json").string());
    EXPECT_NE(state.find("\"CountPlay\":1"), std::string::npos) << state;
    EXPECT_NE(state.find("\"firstRunSession\":false"), std::string::npos) << state;
    // A short visit without playing leaves the saved profile the same to the last byte.
    EXPECT_EQ(readFile(saved.string()), first);
}

TEST(EggRun, SameOptionsGiveIdenticalFiles) {
    std::string state[2], events[2];
    for (int i = 0; i < 2; ++i) {
        // A folder for each pass, since a second run in the same one would be a return and log
        // different events.
        TempDir save("egg_cli");
        const std::string s = (save.path() / "s.json").string(), e = (save.path() / "e.jsonl").string();
        EggResult r = runEgg(run(save, "--seed 5 --frames 300 --level 1:1 --state " + shellQuote(s) + " --events " +
                                           shellQuote(e)));
        ASSERT_EQ(r.status, 0) << r.output;
        state[i] = readFile(s);
        events[i] = readFile(e);
    }
    EXPECT_FALSE(state[0].empty());
    EXPECT_EQ(state[0], state[1]);
    EXPECT_EQ(events[0], events[1]);
}

TEST(EggRun, MixWritesTheRunsSoundAsAWavOfItsLength) {
    TempDir save("egg_cli");
    const std::string mix = (save.path() / "mix.wav").string();
    EggResult r = runEgg(run(save, "--frames 120 --level 1:1 --mix " + shellQuote(mix)));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string wav = readFile(mix);
    // One frame at 60 a second is 44100 / 60 = 735 samples, so 120 frames make 88200.
    const size_t frames = 120 * 735;  // two seconds at 44.1 kHz
    // The header takes 44 bytes and each sample 4, two bytes for each of two channels: 44 + 352800
    // = 352844 bytes.
    ASSERT_EQ(wav.size(), 44 + frames * 4);
    EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0);
    // WAV stores numbers with the low byte first. The cast to uint8_t comes before the widening,
    // as a plain char of 0x80 or more may be negative and would fill the upper bits with ones.
    auto le32 = [&](size_t at) { return uint32_t(uint8_t(wav[at])) | uint32_t(uint8_t(wav[at + 1])) << 8 |
                                        uint32_t(uint8_t(wav[at + 2])) << 16 | uint32_t(uint8_t(wav[at + 3])) << 24; };
    // In a plain 44-byte WAV header the sample rate is at offset 24 and the size of the sound data
    // at offset 40.
    EXPECT_EQ(le32(24), 44100u);
    EXPECT_EQ(le32(40), frames * 4);
    EXPECT_NE(wav.find_first_not_of('\0', 44), std::string::npos);  // the level's music is in it

    // The folder for the mix is not created on the way, so the run fails and says so.
    r = runEgg(run(save, "--frames 1 --mix " + shellQuote((save.path() / "no/such/dir/m.wav").string())));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("cannot write mix file"), std::string::npos) << r.output;
}

class BrokenProfile : public ::testing::TestWithParam<std::string> {};

// A profile that cannot be used must not stop the game or be lost: its exact bytes move to
// datag.xml.bad, and a new profile takes its place.
TEST_P(BrokenProfile, StartsFromTemplateAndKeepsTheOldFile) {
    TempDir save("egg_cli");
    const fs::path saved = save.path() / "datag.xml";
    // Binary mode, so that the comparison with the .bad file is byte for byte.
    std::ofstream(saved, std::ios::binary) << GetParam();
    const std::string s = (save.path() / "s.json").string();
    EggResult r = runEgg(run(save, "--frames 5 --state " + shellQuote(s)));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(readFile((save.path() / "datag.xml.bad").string()), GetParam());
    EXPECT_NE(readFile(s).find("\"Life\":"), std::string::npos);
    EXPECT_NE(readFile(saved.string()).find("<main"), std::string::npos);
}

// An empty file, XML that breaks off, bytes that are not XML, and sound XML with the wrong root
// element. The length of 12 is given explicitly and takes in the zero byte that ends the literal
// after its 11 bytes.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenProfile,
                         ::testing::Values(std::string(""), std::string("<main><Setting ver=\"2\""),
                                           std::string("\x01\x02garbage\xff\xfe", 12),
                                           std::string("<other/>")));

TEST(EggRun, LevelOptionStartsTheLevelAfterStartUp) {
    TempDir save("egg_cli");
    const std::string s = (save.path() / "s.json").string(), e = (save.path() / "e.jsonl").string();
    // First run: start-up takes 120 frames, so at 100 frames no board exists yet.
    EggResult r = runEgg(run(save, "--frames 100 --level 1:1 --state " + shellQuote(s)));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(readFile(s).find("\"board\":null"), std::string::npos) << readFile(s);
    // Later run: start-up ends in the first frame.
    r = runEgg(run(save, "--frames 30 --level 1:1 --state " + shellQuote(s) + " --events " + shellQuote(e)));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string state = readFile(s);
    EXPECT_NE(state.find("\"board\":{\"status\":3"), std::string::npos) << state;
    EXPECT_NE(state.find("\"curWorld\":1,\"curLevel\":1"), std::string::npos) << state;
    const std::string ev = readFile(e);
    // Start-up ends in frame 0; the level starts in the frame after it.
    EXPECT_NE(ev.find("{\"frame\":1,\"type\":\"event\",\"name\":\"kivStart\""), std::string::npos) << ev;
    EXPECT_NE(ev.find("\"LevelStart_1\""), std::string::npos) << ev;
}

// Content with one file missing or broken: the game starts, plays a level and quits cleanly.
struct BrokenContentCase {
    // Path below the content's hd folder.
    const char* file;
    const char* contents;  // null: the file is removed
};

class BrokenContent : public ::testing::TestWithParam<BrokenContentCase> {};

TEST_P(BrokenContent, NeverCrashes) {
    TempDir dir("egg_cli");
    const fs::path root = dir.path() / "content";
    // The damage is done to a copy, so the shipped content stays whole for the other tests.
    fs::copy(EGG_SOURCE_DIR "/content", root, fs::copy_options::recursive);
    const fs::path target = root / "hd" / GetParam().file;
    if (GetParam().contents)
        std::ofstream(target, std::ios::binary) << GetParam().contents;
    else
        fs::remove(target);
    // Shared by both passes: the first is a first run, long enough at 240 frames to get through
    // start-up, and the second returns to the profile it saved.
    TempDir save("egg_cli");
    for (const char* extra : {"", "--level 1:1 "}) {
        // An empty input script: the game runs with nobody touching it.
        EggResult r = runEgg("run --content " + shellQuote(root.string()) + " --save " + shellQuote(save.str()) +
                             " --now 1700000000 --frames 240 " + extra + "--input /dev/null");
        // Without a profile template there is no level 1:1 to start: that is said, not played.
        const bool noLevel = std::string(GetParam().file) == "xml/datag.xml" && *extra;
        EXPECT_EQ(r.status, noLevel ? 1 : 0) << GetParam().file << " " << extra << "\n" << r.output;
        if (noLevel) {
            EXPECT_NE(r.output.find("no level 1:1"), std::string::npos) << r.output;
        }
    }
}

// Files are first removed one at a time, then replaced by XML that is cut short, has a value that
// is not a number, names things that do not exist or lacks what a level needs.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    ::testing::Values(BrokenContentCase{"xml/menuseason.xml", nullptr}, BrokenContentCase{"xml/menulevel.xml", nullptr},
                      BrokenContentCase{"xml/levelcomplete.xml", nullptr},
                      BrokenContentCase{"xml/lifeended.xml", nullptr},
                      BrokenContentCase{"xml/settingmenu.xml", nullptr}, BrokenContentCase{"xml/adsmenu.xml", nullptr},
                      BrokenContentCase{"xml/board.xml", nullptr}, BrokenContentCase{"xml/datag.xml", nullptr},
                      BrokenContentCase{"levels/w1_l01_line.xml", nullptr},
                      BrokenContentCase{"levels/w1_l01_lib.xml", nullptr},
                      BrokenContentCase{"xml/menuseason.xml", "<main><Easy"},
                      BrokenContentCase{"xml/board.xml", "<main><Board x=\"nan\"></main>"},
                      BrokenContentCase{"xml/datag.xml", "garbage"},
                      BrokenContentCase{"levels/w1_l01_line.xml", "<main><line type=\"7\" name=\"nothing\"/>"},
                      BrokenContentCase{"levels/w1_l01_lib.xml", "<main><Setting/><Entity name=\"player\"/></main>"}));

// Runs that cannot do what they were asked say so in one line naming the file, and fail.
struct FailedRunCase {
    // Shown in failure messages only, to tell which case went wrong.
    const char* name;
    std::string extra;  // options after the common ones; $D is the test's folder
    int status;
    const char* says;
};

TEST(EggRun, WhatCannotBeDoneIsReportedAndFails) {
    TempDir dir("egg_cli");
    const std::string d = dir.str();
    fs::create_directories(dir.path() / "a-folder");
    // The largest signed 64-bit number: it can be read as a number, so it is refused for its range
    // and not for its form.
    std::ofstream(dir.path() / "huge-frame.input") << "9223372036854775807 tap 10 10\n";
    // Built inside the test because some paths contain the temporary folder. A script that cannot
    // be used gives 2, like a bad option; a failed write or an unknown level gives 1. The events
    // case runs for 130 frames, past the 120 of a first start-up, so that there is an event to
    // write.
    const FailedRunCase cases[] = {
        {"shot to an unwritable path", "--frames 3 --shot 1:" + d + "/no/such/folder/x.png", 1, "x.png"},
        {"state on a full disk", "--frames 3 --state /dev/full", 1, "/dev/full"},
        {"events on a full disk", "--frames 130 --events /dev/full", 1, "/dev/full"},
        {"input script is a folder", "--frames 3 --input " + d + "/a-folder", 2, "a-folder"},
        {"endless input script", "--frames 3 --input /dev/zero", 2, "larger than"},
        {"frame number out of range", "--frames 3 --input " + d + "/huge-frame.input", 2, "huge-frame.input:1:"},
        {"level not in the profile", "--frames 3 --level 99:99", 1, "no level 99:99"},
    };
    for (const FailedRunCase& c : cases) {
        TempDir save("egg_cli");
        EggResult r = runEgg(run(save, c.extra));
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.name << "\n" << r.output;
    }
}

TEST(EggRun, AMissingLevelCountsNoPlay) {
    TempDir save("egg_cli");
    EggResult r = runEgg(run(save, "--frames 3 --level 99:99"));
    EXPECT_EQ(r.status, 1) << r.output;
    // The profile is saved even though the run fails, and its play count must still be 0.
    EXPECT_NE(readFile((save.path() / "datag.xml").string()).find("CountPlay=\"0\""), std::string::npos);
}

TEST(EggRun, ASaveFolderTooLongToSaveInIsRefused) {
    TempDir dir("egg_cli");
    // Adds folders of up to 200 letters, below the usual limit of 255 for one name, until the path
    // is 4080 to 4086 characters long. At 3900, for example, it adds a separator and 185 letters
    // and ends at 4086. Linux allows 4096 with the closing zero, so the folder can be made but
    // hardly any room is left for file names inside it.
    fs::path deep = dir.path();
    while (deep.string().size() < 4080) deep /= std::string(std::min<size_t>(200, 4085 - deep.string().size()), 'd');
    std::error_code ec;
    fs::create_directories(deep, ec);
    ASSERT_FALSE(ec) << ec.message();
    EggResult r = runEgg("run --content " + content() + " --frames 3 --save " + shellQuote(deep.string()));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("too long"), std::string::npos) << r.output;
}

TEST(EggRun, APlayCountAtTheEndOfTheRangeStaysThere) {
    TempDir save("egg_cli");
    std::string profile = readFile(EGG_SOURCE_DIR "/content/hd/xml/datag.xml");
    // Puts new values between the quotes of both attributes in the template. The count goes to the
    // largest 32-bit signed number, and the first-run mark to 0, so that start-up ends in the
    // first frame and the level begins within the 5 frames of the run.
    for (const char* attr : {"CountPlay=\"", "FistRun=\""}) {
        size_t at = profile.find(attr);
        ASSERT_NE(at, std::string::npos) << attr;
        // Moves from the attribute's name to the first character of its value; the next quote ends
        // it.
        at += std::strlen(attr);
        profile.replace(at, profile.find('"', at) - at, attr[0] == 'C' ? "2147483647" : "0");
    }
    std::ofstream(save.path() / "datag.xml", std::ios::binary) << profile;
    const std::string s = (save.path() / "s.json").string();
    EggResult r = runEgg(run(save, "--frames 5 --level 1:1 --state " + shellQuote(s)));
    ASSERT_EQ(r.status, 0) << r.output;
    // Starting the level would add one play, which does not fit in the range, so the count must
    // stay put and not wrap to a negative number.
    EXPECT_NE(readFile(s).find("\"CountPlay\":2147483647"), std::string::npos) << readFile(s);
}
