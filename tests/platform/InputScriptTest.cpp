/*
 * Tests the text format for scripted input, with one event per line led by its frame number.
 * parse() fills a list sorted by frame, or returns false with a message that names the line.
 * format() turns a list back into text that parse() can read.
 */
#include <gtest/gtest.h>

#include "platform/headless/InputScript.h"

TEST(InputScript, ParsesEveryKindInFrameOrder) {
    const char* text =
        "# a comment\n"
        "5 down 0 10 20\n"
        "3 tap 100.5 200   # tap at frame 3\n"
        "6 move 0 11 21\n"
        "7 up 0 12 22\n"
        "8 cancel 1 0 0\n"
        "9 key left down\n"
        "10 key left up\n"
        "11 background\n"
        "12 foreground\n"
        "13 quit\n";
    std::vector<InputEvent> ev;
    std::string err;
    ASSERT_TRUE(InputScript::parse(text, ev, err)) << err;
    // Ten lines give eleven events, because a tap becomes a Down and an Up. The line for frame 3
    // comes second in the text but first in the list.
    ASSERT_EQ(ev.size(), 11u);
    EXPECT_EQ(ev[0].frame, 3);
    EXPECT_EQ(ev[0].kind, InputEvent::Down);
    // A tap names no touch id in the script; the parser gives it 9.
    EXPECT_EQ(ev[0].id, 9);
    EXPECT_FLOAT_EQ(ev[0].x, 100.5f);
    EXPECT_EQ(ev[1].frame, 4);  // the tap's up, one frame later
    EXPECT_EQ(ev[1].kind, InputEvent::Up);
    EXPECT_EQ(ev[2].frame, 5);
    EXPECT_EQ(ev[6].kind, InputEvent::Key);
    EXPECT_EQ(ev[6].key, "left");
    EXPECT_TRUE(ev[6].keyDown);
    EXPECT_FALSE(ev[7].keyDown);
    EXPECT_EQ(ev[10].kind, InputEvent::Quit);
}

// One faulty script line and a piece of the message it must cause. The message is searched for,
// not compared as a whole.
struct BadLine {
    const char* text;
    const char* message;
};

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, NamesTheLine) {
    std::vector<InputEvent> ev;
    std::string err;
    std::string text = std::string("1 tap 1 1\n") + GetParam().text + "\n";
    EXPECT_FALSE(InputScript::parse(text, ev, err));
    EXPECT_EQ(err.rfind("line 2: ", 0), 0u) << err;
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
}

// The huge frame number is the largest 64-bit value. It fits by itself, but the Up of the tap
// would need the frame after it, which overflows. The long touch id does not fit into 32 bits.
INSTANTIATE_TEST_SUITE_P(Cases, InputScriptErrors,
                         ::testing::Values(BadLine{"x down 0 1 1", "bad frame"}, BadLine{"-1 tap 1 1", "bad frame"},
                                           BadLine{"1 jump", "unknown event"}, BadLine{"1 down 0 1", "takes"},
                                           BadLine{"1 down a 1 1", "bad touch id"},
                                           BadLine{"1 tap 1 nan", "bad coordinates"},
                                           BadLine{"1 key q down", "unknown key"},
                                           BadLine{"1 key left sideways", "down or up"},
                                           BadLine{"1 quit now", "no arguments"},
                                           BadLine{"9223372036854775807 tap 1 1", "bad frame"},
                                           BadLine{"1 down 23055555555555 1 1", "bad touch id"}));

// The strings are built with explicit lengths, since a plain literal would be cut at the NUL. A
// number parser that works on C strings would stop there too and take "2" from the first line as
// valid.
TEST(InputScript, ANulInsideANumberIsNoEndOfIt) {
    const std::string lines[] = {std::string("1 tap 2\0junk 3", 15), std::string("1\0x tap 2 3", 12),
                                 std::string("1 down 4\0 2 3", 14)};
    for (const std::string& text : lines) {
        std::vector<InputEvent> ev;
        std::string err;
        EXPECT_FALSE(InputScript::parse(text, ev, err)) << err;
    }
}

TEST(InputScript, FormatRoundTrips) {
    std::vector<InputEvent> ev, again;
    std::string err;
    ASSERT_TRUE(InputScript::parse("0 down 2 1.5 2\n4 key space up\n9 background\n", ev, err));
    // Compares the events of two parses rather than the text, so format() is free to write a line
    // differently as long as it means the same.
    ASSERT_TRUE(InputScript::parse(InputScript::format(ev), again, err)) << err;
    ASSERT_EQ(again.size(), ev.size());
    for (size_t i = 0; i < ev.size(); ++i) {
        EXPECT_EQ(again[i].frame, ev[i].frame);
        EXPECT_EQ(again[i].kind, ev[i].kind);
        EXPECT_FLOAT_EQ(again[i].x, ev[i].x);
        EXPECT_EQ(again[i].key, ev[i].key);
    }
}
