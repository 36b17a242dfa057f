/*
 * Checks how a command line becomes a RunOptions: values read, relative paths made absolute, bad
 * input refused with a one-line message, and a language picked from a locale name. The parse
 * helper turns a list of strings into the argv array that RunOptions::parse takes and passes true
 * for its run flag. The --watch test builds argv itself, because it needs that flag both ways.
 * Each parse fills a fresh RunOptions, so nothing carries over between cases.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/headless/RunOptions.h"

namespace {

// args is a copy because argv needs writable char pointers into its strings. They end with this
// call, so the options have to own whatever they keep. No program name goes in front: the first
// string is already an option.
bool parse(std::vector<std::string> args, RunOptions& o, std::string& err) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return o.parse(int(argv.size()), argv.data(), 0, true, err);
}

}  // namespace

TEST(RunOptions, ReadsEveryOption) {
    RunOptions o;
    std::string err;
    ASSERT_TRUE(parse({"--content", "/c", "--save", "/s", "--lang", "fr", "--size", "800x600", "--seed", "7",
                       "--now", "1700000000", "--frames", "30", "--level", "1:3", "--input", "i.txt", "--events",
                       "e.jsonl", "--state", "s.json", "--mix", "m.wav", "--shot", "5:a.png", "--shot", "9:b.png", "--consent", "no",
                       "--ads", "sim"},
                      o, err))
        << err;
    EXPECT_EQ(o.content, "/c");
    EXPECT_EQ(o.lang, "fr");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.now, 1700000000);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.world, 1);
    EXPECT_EQ(o.level, 3);
    // A repeated --shot adds an entry and keeps the order given. Each value splits at the colon,
    // so 9:b.png gives the number 9 and b.png under the current folder.
    ASSERT_EQ(o.shots.size(), 2u);
    EXPECT_EQ(o.shots[1].first, 9);
    EXPECT_EQ(o.shots[1].second, std::filesystem::current_path() / "b.png");
    EXPECT_FALSE(o.consent);
    EXPECT_TRUE(o.adsSim);
    EXPECT_EQ(o.mix, (std::filesystem::current_path() / "m.wav").string());
}

// A relative path is read against the folder the command runs in, once, at start: nothing later
// may take it for a name under the content root (a relative save folder was searched for there,
// so the saved profile was never found and the template was written over it).
TEST(RunOptions, RelativePathsAreMadeAbsoluteAgainstTheCurrentFolder) {
    RunOptions o;
    std::string err;
    ASSERT_TRUE(parse({"--content", "c/../content", "--save", "rel/dir", "--input", "i.txt", "--events", "e.jsonl",
                       "--state", "/abs/s.json", "--shot", "5:shots/a.png"},
                      o, err))
        << err;
    const std::filesystem::path cwd = std::filesystem::current_path();
    // Dot segments are folded as well: c/../content ends as content directly under the current
    // folder.
    EXPECT_EQ(o.content, (cwd / "content").string());
    EXPECT_EQ(o.save, (cwd / "rel/dir").string());
    EXPECT_EQ(o.input, (cwd / "i.txt").string());
    EXPECT_EQ(o.events, (cwd / "e.jsonl").string());
    EXPECT_EQ(o.state, "/abs/s.json");
    EXPECT_EQ(o.shots[0].second, (cwd / "shots/a.png").string());
}

class RunOptionsBad : public ::testing::TestWithParam<std::vector<std::string>> {};

// The message must be there and hold no line break, so that it can be printed as a single line.
TEST_P(RunOptionsBad, OneClearLine) {
    RunOptions o;
    std::string err;
    EXPECT_FALSE(parse(GetParam(), o, err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), std::string::npos);
}

// The cases cover an unknown option, a missing value, text or a negative number where a count
// belongs, half of a pair (800, 1 or 5 alone) and words outside the accepted set. World numbers
// start at 1, so 0:1 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunOptionsBad,
    ::testing::Values(std::vector<std::string>{"--bogus"}, std::vector<std::string>{"--frames"},
                      std::vector<std::string>{"--frames", "ten"}, std::vector<std::string>{"--frames", "-1"},
                      std::vector<std::string>{"--size", "800"}, std::vector<std::string>{"--size", "0x0"},
                      std::vector<std::string>{"--level", "1"}, std::vector<std::string>{"--level", "0:1"},
                      std::vector<std::string>{"--seed", "x"}, std::vector<std::string>{"--lang", "French"},
                      std::vector<std::string>{"--shot", "5"}, std::vector<std::string>{"--consent", "maybe"},
                      std::vector<std::string>{"--ads", "on"}, std::vector<std::string>{"--record", "r.txt"},
                      std::vector<std::string>{"--mix"}));

// Only the language part of the locale counts: fr_FR.UTF-8 gives fr. C and POSIX name no language
// and fall back to en.
TEST(RunOptions, LanguageFromLocale) {
    EXPECT_EQ(RunOptions::languageFromLocale("fr_FR.UTF-8"), "fr");
    EXPECT_EQ(RunOptions::languageFromLocale("de"), "de");
    EXPECT_EQ(RunOptions::languageFromLocale("C.UTF-8"), "en");
    EXPECT_EQ(RunOptions::languageFromLocale(""), "en");
    EXPECT_EQ(RunOptions::languageFromLocale("POSIX"), "en");
}

// --watch is for play only; it may name the level to start.
TEST(RunOptions, WatchWithOrWithoutALevel) {
    // isRun is the run flag handed to parse. The columns after ok are compared only when the parse
    // is expected to succeed.
    struct Case {
        std::vector<std::string> args;
        bool isRun, ok, watch;
        int world, level;
        std::string input;
    };
    const Case cases[] = {
        {{"--watch"}, false, true, true, 0, 0, ""},
        {{"--watch", "2:5"}, false, true, true, 2, 5, ""},
        {{"--watch", "--level", "1:3"}, false, true, true, 1, 3, ""},
        // What follows --watch and is no level is the next option.
        {{"--watch", "--input", "i.txt"}, false, true, true, 0, 0, "i.txt"},
        {{"--watch"}, true, false, false, 0, 0, ""},  // egg run has no window to reload
    };
    for (const Case& c : cases) {
        RunOptions o;
        std::string err;
        std::vector<std::string> args = c.args;
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        EXPECT_EQ(o.parse(int(argv.size()), argv.data(), 0, c.isRun, err), c.ok) << c.args.size() << " " << err;
        if (!c.ok) continue;
        EXPECT_EQ(o.watch, c.watch);
        EXPECT_EQ(o.world, c.world);
        EXPECT_EQ(o.level, c.level);
        // A relative input path comes back absolute, so the name is looked for inside it instead
        // of being compared whole.
        if (!c.input.empty()) {
            EXPECT_NE(o.input.find(c.input), std::string::npos) << o.input;
        }
    }
}
