/*
 * Feeds text to ParseInputLog and checks the events or the errors that come back. A result holds
 * either a playable log or a list of errors with no events, so a log with one bad line is never
 * half played. Valid events go through FormatInputLog and back to show that nothing is lost, and
 * random text shows that the parser copes with any input.
 */
#include "platform/input/InputLog.h"

#include <gtest/gtest.h>

#include <random>

using namespace platform;

TEST(InputLogTest, ParsesEventsCommentsAndBlankLines) {
    const char* text =
        "# steer right then lift\n"
        "\n"
        "0 down 0 360 200\n"
        "1\tmove 0 380.5 200   # trailing comment\n"
        "1 down 1 10 10 gui\r\n"
        "4 up 0\n"
        "5 up 1 12 11\n";
    auto result = ParseInputLog(text);
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty error list.
    ASSERT_TRUE(result.Ok()) << result.errors.front();
    const auto& e = result.log.events;
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].type, InputEvent::Type::Down);
    EXPECT_EQ(e[0].position, (Vec2{360, 200}));
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].type, InputEvent::Type::Move);
    EXPECT_EQ(e[1].position.x, 380.5f);
    EXPECT_TRUE(e[2].overGui);
    EXPECT_EQ(e[2].finger, 1);
    // An up event may leave out its position, and hasPosition tells the two forms apart.
    EXPECT_FALSE(e[3].hasPosition);
    EXPECT_TRUE(e[4].hasPosition);
    EXPECT_EQ(result.log.LastFrame(), 5);
}

TEST(InputLogTest, ReportsEveryBadLineWithItsNumberAndPlaysNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text has one fault and must give one error. Where a rule depends on earlier events,
    // valid lines come first to set up the state: a move or up needs its finger down, a down needs
    // it up, and frames may repeat but not go back. 1e99 is a well-formed number but beyond the
    // range of a float, so it is refused like nan.
    const Case cases[] = {
        {"x down 0 1 1", "line 1: frame \"x\" is not a non-negative integer"},
        {"-1 down 0 1 1", "line 1: frame \"-1\" is not a non-negative integer"},
        {"0 drag 0 1 1", "line 1: unknown event \"drag\" (expected down, move or up)"},
        {"0 down 0 1", "line 1: down takes <finger> <x> <y> [gui]"},
        {"0 down 0 1 1\n1 move 0 1", "line 2: move takes <finger> <x> <y>"},
        {"0 down 0 1 1\n1 up 0 5", "line 2: up takes <finger> [<x> <y>]"},
        {"0 down 0 1 1 ui", "line 1: unexpected \"ui\" (only \"gui\" may follow a down position)"},
        {"0 down a 1 1", "line 1: finger \"a\" is not a finger index (0 to 1000000)"},
        {"0 down 0 nan 1", "line 1: position \"nan\" \"1\" is not two finite numbers"},
        {"0 down 0 1e99 1", "line 1: position \"1e99\" \"1\" is not two finite numbers"},
        {"5 down 0 1 1\n# gap\n3 up 0", "line 3: frame 3 comes after frame 5"},
        {"0 move 2 1 1", "line 1: finger 2 is not down"},
        {"0 down 0 1 1\n0 down 0 2 2", "line 2: finger 0 is already down"},
        {"0 down 0 1 1\n1 up 0\n2 up 0", "line 3: finger 0 is not down"},
        {"0", "line 1: expected \"<frame> down|move|up <finger> ...\""},
    };
    for (const auto& c : cases) {
        auto result = ParseInputLog(c.text);
        ASSERT_EQ(result.errors.size(), 1u) << c.text;
        EXPECT_EQ(result.errors[0], c.error);
        EXPECT_TRUE(result.log.events.empty());
    }
    auto several = ParseInputLog("0 down 0 1 1\nbad\n1 move 0 2 2\n2 fly 0\n");
    ASSERT_EQ(several.errors.size(), 2u);
    EXPECT_EQ(several.errors[0].rfind("line 2:", 0), 0u);
    EXPECT_EQ(several.errors[1].rfind("line 4:", 0), 0u);
}

TEST(InputLogTest, GarbageNeverCrashesTheParser) {
    // A fixed seed gives the same 500 texts on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    // Holds the digits, separators and the letters of the keywords, so some texts get past the
    // first checks, along with bytes that fit no rule.
    const std::string alphabet = "0123456789 -.\n\t#downmveupgi\r\x01\xff";
    for (int run = 0; run < 500; ++run) {
        std::string text;
        const int length = static_cast<int>(rng() % 200);
        for (int i = 0; i < length; ++i) text += alphabet[rng() % alphabet.size()];
        auto result = ParseInputLog(text);
        if (!result.Ok()) {
            EXPECT_TRUE(result.log.events.empty());
            for (const auto& e : result.errors) EXPECT_EQ(e.rfind("line ", 0), 0u) << e;
        }
    }
}

TEST(InputLogTest, FormatRoundTripsThroughTheParser) {
    // Covers an up with and without a position, a gui press and two events on one frame. The
    // coordinates are exact in binary, so they can be compared for equality.
    auto first = ParseInputLog("0 down 0 1.25 2 gui\n3 move 0 -4 5.5\n3 down 7 0 0\n9 up 0 1 1\n9 up 7\n");
    ASSERT_TRUE(first.Ok());
    auto second = ParseInputLog(FormatInputLog(first.log));
    ASSERT_TRUE(second.Ok()) << second.errors.front();
    ASSERT_EQ(second.log.events.size(), first.log.events.size());
    for (size_t i = 0; i < first.log.events.size(); ++i) {
        const auto& a = first.log.events[i];
        const auto& b = second.log.events[i];
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.finger, b.finger);
        EXPECT_EQ(a.hasPosition, b.hasPosition);
        // Without a position in the text the field carries no information, so it is not compared.
        if (a.hasPosition) {
            EXPECT_EQ(a.position, b.position);
        }
        EXPECT_EQ(a.overGui, b.overGui);
    }
}

TEST(InputLogTest, AnUnreadableFileIsAnError) {
    auto result = LoadInputLog("/nonexistent/dir/steer.input");
    ASSERT_EQ(result.errors.size(), 1u);
    // A file that cannot be read has no line to blame, so the error names the path instead.
    EXPECT_EQ(result.errors[0], "cannot read /nonexistent/dir/steer.input");
}
