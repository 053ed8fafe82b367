/*
 * Exercises the text format for recorded touch input: parsing, formatting, loading from disk and
 * error reports. ParseInputLog yields either a log of events, frame times, end, seed and level or
 * a list of diagnostics that name the source and, for a bad line, its number; FormatInputLog
 * writes text that parses back to the same log. Many tests feed deliberately bad text and pin down
 * the messages, and others check that error output stays short and printable.
 */
#include "platform/input/InputLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <random>

using namespace platform;

TEST(InputLogTest, ParsesEventsCommentsAndBlankLines) {
    // Mixes what hand-edited files contain: tabs, trailing comments and a CRLF line end, none of
    // which may change the events.
    const char* text =
        "# steer right then lift\n"
        "\n"
        "0 down 0 360 200\n"
        "1\tmove 0 380.5 200   # trailing comment\n"
        "1 down 1 10 10 gui\r\n"
        "4 up 0\n"
        "5 up 1 12 11\n";
    auto result = ParseInputLog(text);
    ASSERT_TRUE(result.Ok()) << FormatDiagnostics(result.Errors());
    const auto& e = result->events;
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].type, InputEvent::Type::Down);
    EXPECT_EQ(e[0].position, (Vec2{360, 200}));
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].type, InputEvent::Type::Move);
    EXPECT_EQ(e[1].position.x, 380.5f);
    EXPECT_TRUE(e[2].overGui);
    EXPECT_EQ(e[2].finger, 1);
    // An up may leave out its position; the flag tells that apart from a real position of 0, 0.
    EXPECT_FALSE(e[3].hasPosition);
    EXPECT_TRUE(e[4].hasPosition);
    EXPECT_EQ(result->LastFrame(), 5);
}

TEST(InputLogTest, ReportsEveryBadLineWithItsNumberAndPlaysNothing) {
    struct Case {
        const char* text;
        int line;
        const char* error;
    };
    const Case cases[] = {
        {"x down 0 1 1", 1, "frame \"x\" is not a non-negative integer"},
        {"-1 down 0 1 1", 1, "frame \"-1\" is not a non-negative integer"},
        {"0 drag 0 1 1", 1, "unknown event \"drag\" (expected down, move or up)"},
        {"0 down 0 1", 1, "down takes <finger> <x> <y> [gui] [mouse <mask>]"},
        {"0 down 0 1 1\n1 move 0 1", 2, "move takes <finger> <x> <y>"},
        {"0 down 0 1 1\n1 up 0 5", 2, "up takes <finger> [<x> <y>]"},
        {"0 down 0 1 1 ui", 1,
         "unexpected \"ui\" (only \"gui\" and then \"mouse <mask>\", a mask from 1 to 255, may follow a down "
         "position)"},
        {"0 down 0 1 1 mouse 256", 1,
         "unexpected \"mouse\" (only \"gui\" and then \"mouse <mask>\", a mask from 1 to 255, may follow a down "
         "position)"},
        {"0 down 0 1 1 mouse 1 gui", 1,
         "unexpected \"mouse\" (only \"gui\" and then \"mouse <mask>\", a mask from 1 to 255, may follow a down "
         "position)"},
        {"0 down a 1 1", 1, "finger \"a\" is not a finger index (0 to 1000000)"},
        {"0 down 0 nan 1", 1, "position \"nan\" \"1\" is not two numbers within -65536 to 65536"},
        {"0 down 0 1e99 1", 1, "position \"1e99\" \"1\" is not two numbers within -65536 to 65536"},
        {"5 down 0 1 1\n# gap\n3 up 0", 3, "frame 3 comes after frame 5"},
        {"0 move 2 1 1", 1, "finger 2 is not down"},
        {"0 down 0 1 1\n0 down 0 2 2", 2, "finger 0 is already down"},
        {"0 down 0 1 1\n1 up 0\n2 up 0", 3, "finger 0 is not down"},
        {"0", 1, "expected \"<frame> down|move|up <finger> ...\" or \"<frame> time|end ...\""},
        {"0 time -0.5", 1, "time takes one number of seconds from 0 to 1"},
        {"0 time 1.5", 1, "time takes one number of seconds from 0 to 1"},
        {"0 time inf", 1, "time takes one number of seconds from 0 to 1"},
        {"0 time", 1, "time takes one number of seconds from 0 to 1"},
        {"2 time 0.5\n2 time 0.25", 2, "frame 2 already has a time"},
        {"5 down 0 1 1\n4 time 0.1", 2, "frame 4 comes after frame 5"},
        {"0 end 5", 1, "end takes nothing after it"},
        {"3 end\n4 down 0 1 1", 2, "nothing may follow the end at frame 3"},
        {"3 end\n3 end", 2, "nothing may follow the end at frame 3"},
        {"4 down 0 1 1\n2 end", 2, "frame 2 comes after frame 4"},
        {"seed -1", 1, "seed takes one non-negative integer"},
        {"seed", 1, "seed takes one non-negative integer"},
        {"seed 1\nseed 2", 2, "seed is given twice"},
        {"level 0", 1, "level takes one level number from 1 to 9999"},
        {"level 3 4", 1, "level takes one level number from 1 to 9999"},
        {"level 3\n0 down 0 1 1\nlevel 3", 3, "level is given twice"},
    };
    for (const auto& c : cases) {
        auto result = ParseInputLog(c.text, "steer.input");
        ASSERT_EQ(result.Errors().size(), 1u) << c.text;
        EXPECT_EQ(result.Errors()[0],
                  (Diagnostic{ErrorCode::Malformed, "steer.input:" + std::to_string(c.line), c.error}));
    }
    auto several = ParseInputLog("0 down 0 1 1\nbad\n1 move 0 2 2\n2 fly 0\n");
    ASSERT_EQ(several.Errors().size(), 2u);
    EXPECT_EQ(several.Errors()[0].where, "input log:2");
    EXPECT_EQ(several.Errors()[1].where, "input log:4");
}

TEST(InputLogTest, GarbageNeverCrashesTheParser) {
    // A fixed seed gives the same 500 texts in every run, so a failure can be repeated.
    std::mt19937 rng(7);
    // Made of the format's own digits, letters and separators plus two unprintable bytes, so that
    // random lines can get past the first checks.
    const std::string alphabet = "0123456789 -.\n\t#downmveupgi\r\x01\xff";
    for (int run = 0; run < 500; ++run) {
        std::string text;
        const int length = static_cast<int>(rng() % 200);
        for (int i = 0; i < length; ++i) text += alphabet[rng() % alphabet.size()];
        auto result = ParseInputLog(text);
        for (const auto& e : result.Errors()) {
            EXPECT_EQ(e.where.rfind("input log:", 0), 0u) << e.ToString();
            // Whether char is signed or not, 0xff fails this range, so raw bytes of the input
            // cannot slip into a message unnoticed.
            for (const char c : e.ToString()) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << e.ToString();
        }
    }
}

TEST(InputLogTest, FormatRoundTripsThroughTheParser) {
    auto first = ParseInputLog("0 down 0 1.25 2 gui\n3 move 0 -4 5.5\n3 down 7 0 0\n9 up 0 1 1\n9 up 7\n");
    ASSERT_TRUE(first.Ok());
    auto second = ParseInputLog(FormatInputLog(*first));
    ASSERT_TRUE(second.Ok()) << FormatDiagnostics(second.Errors());
    ASSERT_EQ(second->events.size(), first->events.size());
    for (size_t i = 0; i < first->events.size(); ++i) {
        const auto& a = first->events[i];
        const auto& b = second->events[i];
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.finger, b.finger);
        EXPECT_EQ(a.hasPosition, b.hasPosition);
        if (a.hasPosition) {
            EXPECT_EQ(a.position, b.position);
        }
        EXPECT_EQ(a.overGui, b.overGui);
    }
}

TEST(InputLogTest, AFileThatCannotBeALogIsRefusedAsWhatItIs) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("input-log-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        std::string path;
        ErrorCode code;
        std::string message;
    };
    const Case cases[] = {
        {"/nonexistent/dir/steer.input", ErrorCode::NotFound, "cannot read it: no such file"},
        {folder.string(), ErrorCode::Unreadable, "is a directory, not an input log"},
    };
    for (const auto& c : cases) {
        auto result = LoadInputLog(c.path);
        ASSERT_EQ(result.Errors().size(), 1u) << c.path;
        EXPECT_EQ(result.Errors()[0], (Diagnostic{c.code, c.path, c.message}));
    }
    const std::filesystem::path log = folder / "bad.input";
    // The temporary stream closes at the end of the statement, so the text is written out before
    // LoadInputLog reads it.
    std::ofstream(log) << "0 down 0 1 1\n1 fly 0\n";
    auto bad = LoadInputLog(log.string());
    ASSERT_EQ(bad.Errors().size(), 1u);
    EXPECT_EQ(bad.Errors()[0].where, log.string() + ":2");
    std::filesystem::remove_all(folder);
}

TEST(InputLogTest, CoordinatesStayScreenSizedSoDragsStayFinite) {
    // Both limits are themselves allowed. The largest possible move is then 131072 per axis,
    // whereas a drag from 3e38 to -3e38 would exceed the range of float.
    EXPECT_TRUE(ParseInputLog("0 down 0 -65536 65536\n1 move 0 65536 -65536\n").Ok());
    for (const char* text : {"0 down 0 3e38 1", "0 down 0 1 -3e38", "0 down 0 65537 0", "0 down 0 0 -65536.5",
                             "0 down 0 1 1\n1 move 0 inf 1", "0 down 0 1 1\n1 up 0 1 1e30"}) {
        auto result = ParseInputLog(text);
        ASSERT_FALSE(result.Ok()) << text;
        EXPECT_NE(result.Errors()[0].message.find("is not two numbers within -65536 to 65536"), std::string::npos)
            << result.Errors()[0].message;
    }
}

TEST(InputLogTest, ErrorOutputIsBoundedWhateverTheInput) {
    std::string manyBadLines;
    // Every line is bad, so the first 20 are listed and one closing entry sums up the rest:
    // 1000000 - 20 = 999980. That entry names the source without a line.
    for (int i = 0; i < 1'000'000; ++i) manyBadLines += "x\n";
    auto many = ParseInputLog(manyBadLines);
    ASSERT_EQ(many.Errors().size(), kMaxInputLogErrors + 1);
    EXPECT_EQ(many.Errors()[kMaxInputLogErrors - 1].where, "input log:" + std::to_string(kMaxInputLogErrors));
    EXPECT_EQ(many.Errors().back(),
              (Diagnostic{ErrorCode::Malformed, "input log", "999980 more bad lines not shown (1000000 in all)"}));

    // Over the 4096-byte limit, the line is rejected for its length, with none of its digits in
    // the message.
    const std::string hugeLine = "0 down 0 1 " + std::string(20'000'000, '7');
    auto huge = ParseInputLog(hugeLine);
    ASSERT_EQ(huge.Errors().size(), 1u);
    EXPECT_EQ(huge.Errors()[0].message, "line is longer than 4096 bytes");

    // This line has 3011 bytes, below the line limit, so its last word reaches the position check
    // and is cut in the message instead.
    auto longWord = ParseInputLog("0 down 0 1 " + std::string(3000, 'z'));
    ASSERT_EQ(longWord.Errors().size(), 1u);
    EXPECT_LT(longWord.Errors()[0].ToString().size(), 200u) << longWord.Errors()[0].ToString();
    EXPECT_NE(longWord.Errors()[0].message.find("(cut, 3000 bytes)"), std::string::npos);
}

TEST(InputLogTest, BytesInErrorsAreEscaped) {
    // Words are quoted in messages, so a double quote inside one is escaped as \x22 along with the
    // unprintable bytes.
    auto result = ParseInputLog(std::string("0 dr\x01\xff\"g 0 1 1\n1 down 0 1 1 \x1b[2J\n"));
    ASSERT_EQ(result.Errors().size(), 2u);
    EXPECT_EQ(result.Errors()[0].message, "unknown event \"dr\\x01\\xff\\x22g\" (expected down, move or up)");
    EXPECT_EQ(
        result.Errors()[1].message,
        "unexpected \"\\x1b[2J\" (only \"gui\" and then \"mouse <mask>\", a mask from 1 to 255, may follow a down "
        "position)");
}

TEST(InputLogTest, AByteOrderMarkStartsTheFileWithoutBreakingLineOne) {
    // The literal is split because a hex escape takes in every hex digit that follows: \xBF joined
    // to the 0 would be read as one escape.
    auto marked = ParseInputLog(
        "\xEF\xBB\xBF"
        "0 down 0 1 1\n1 up 0\n");
    ASSERT_TRUE(marked.Ok()) << FormatDiagnostics(marked.Errors());
    EXPECT_EQ(marked->events.size(), 2u);
    // Only at the very start: anywhere else the bytes are an error, shown escaped.
    auto inside = ParseInputLog(
        "0 down 0 1 1\n\xEF\xBB\xBF"
        "1 up 0\n");
    ASSERT_EQ(inside.Errors().size(), 1u);
    EXPECT_EQ(inside.Errors()[0].message, "frame \"\\xef\\xbb\\xbf1\" is not a non-negative integer");
}

TEST(InputLogTest, ARecordedRunKeepsItsFrameTimesEndSeedAndLevelExactly) {
    InputLog log;
    // The largest 64-bit unsigned value, which a detour through a signed integer or a double would
    // not keep.
    log.seed = 18446744073709551615ull;
    log.level = 7;
    // Thirds and sixtieths have no short decimal form, so the text must carry enough digits to
    // restore each float; 0 and 1 are the limits a time line accepts.
    const float awkward[] = {1.0f / 60.0f, 0.0123456789f, 1.0f / 3.0f, 0.0f, 1.0f};
    for (int i = 0; i < 5; ++i) log.frameTimes.push_back({i * 3, awkward[i]});
    InputEvent down;
    down.frame = 3;
    down.position = {1.0f / 7.0f, 640.25f};
    down.overGui = true;
    down.mouseButtons = 5;
    log.events.push_back(down);
    // The copy still holds the position of `down`, but with hasPosition off the parsed event must
    // come back without one.
    InputEvent up = down;
    up.type = InputEvent::Type::Up;
    up.frame = 13;
    up.hasPosition = false;
    log.events.push_back(up);
    log.endFrame = 20;
    auto parsed = ParseInputLog(FormatInputLog(log));
    ASSERT_TRUE(parsed.Ok()) << FormatDiagnostics(parsed.Errors()) << FormatInputLog(log);
    EXPECT_EQ(parsed->seed, log.seed);
    EXPECT_EQ(parsed->level, 7);
    EXPECT_EQ(parsed->endFrame, 20);
    ASSERT_EQ(parsed->frameTimes.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(parsed->frameTimes[i].frame, log.frameTimes[i].frame);
        // Compares bits, not values: the float has to come back exactly, and == would also accept
        // -0 for 0.
        EXPECT_EQ(std::bit_cast<uint32_t>(parsed->frameTimes[i].seconds), std::bit_cast<uint32_t>(awkward[i])) << i;
    }
    ASSERT_EQ(parsed->events.size(), 2u);
    EXPECT_EQ(parsed->events[0].position, down.position);
    EXPECT_TRUE(parsed->events[0].overGui);
    EXPECT_EQ(parsed->events[0].mouseButtons, 5);
    EXPECT_EQ(parsed->events[1].type, InputEvent::Type::Up);
    EXPECT_FALSE(parsed->events[1].hasPosition);
}

TEST(InputLogTest, EachFrameTakesTheLatestTimeAtOrBeforeIt) {
    auto parsed = ParseInputLog("2 time 0.5\n2 down 0 1 1\n5 time 0.25\n9 end\n");
    ASSERT_TRUE(parsed.Ok()) << FormatDiagnostics(parsed.Errors());
    struct Case {
        int64_t frame;
        float expected;
    };
    // Frames 0 and 1 come before the first time line and use the fallback. Frame 4 still has the
    // 0.5 set at frame 2, frame 5 switches to 0.25, and frame 100 keeps it although the log ends
    // at 9.
    const Case cases[] = {{0, 0.125f}, {1, 0.125f}, {2, 0.5f}, {4, 0.5f}, {5, 0.25f}, {100, 0.25f}};
    for (const auto& c : cases) EXPECT_EQ(parsed->FrameTimeAt(c.frame, 0.125f), c.expected) << c.frame;
    // A log with no time lines, as every hand-written one, leaves the player's own time everywhere.
    auto plain = ParseInputLog("0 down 0 1 1\n");
    ASSERT_TRUE(plain.Ok());
    EXPECT_EQ(plain->FrameTimeAt(0, 0.02f), 0.02f);
    EXPECT_FALSE(plain->endFrame);
    EXPECT_FALSE(plain->seed);
    EXPECT_FALSE(plain->level);
}
