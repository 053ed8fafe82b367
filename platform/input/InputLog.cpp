/*
 * Converts touch recordings between line-based text and InputLog, in both directions, and moves
 * that text to and from disk. LoadInputLog bounds the size and reads the bytes, then hands them to
 * ParseInputLog, which walks the lines once while tracking the last frame, the fingers that are
 * down and the number of bad lines. One bad line turns the whole result into a failure, yet
 * parsing goes on so that later mistakes show up in the same run. FormatInputLog is the reverse
 * path and, like FrameTimeAt, relies on the ascending frame order the parser enforces.
 */
#include "platform/input/InputLog.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "platform/core/ParseFloat.h"

namespace platform {

namespace {

// The words are views into `line`, so they are valid only as long as the text behind it. Counting
// '\r' as a separator lets files with CRLF line ends parse like those with plain '\n'.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of a line leave start at line.size(), which must not add an empty
        // word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseInteger(std::string_view word, int64_t& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // Both tests are needed: ec catches an empty word, a non-number and a value that overflows 64
    // bits, while ptr == end refuses trailing text such as "12abc", where from_chars stops happily
    // after 12.
    return ec == std::errc() && ptr == end;
}

// Separate from ParseInteger because a seed may use the full unsigned range, above what int64_t
// holds. from_chars takes no minus sign for an unsigned type, so "-1" fails instead of wrapping
// round.
bool ParseUnsigned(std::string_view word, uint64_t& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseFrameSeconds(std::string_view word, float& out) {
    // Both bounds are inclusive, so a frame time of 0 is accepted.
    return ParseFloat(word, out) && std::isfinite(out) && out >= 0 && out <= kMaxInputFrameSeconds;
}

bool ParseCoordinate(std::string_view word, float& out) {
    // Parsed into a local first, so `out` keeps its old value when the word is rejected.
    float value = 0;
    if (!ParseFloat(word, value) || std::fabs(value) > kMaxInputCoordinate) return false;
    out = value;
    return true;
}

// A word as error lines show it: quoted, unprintable and non-ASCII bytes as \xNN, cut after 32 bytes.
std::string Quoted(std::string_view word) {
    constexpr size_t kShown = 32;
    static const char* const kHex = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : word.substr(0, kShown)) {
        // Plain char may be signed; without the cast a byte such as 0xE9 would be negative, and
        // the shift below would give a bad index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        // The quote and the backslash are escaped too, so a word cannot seem to end early or
        // imitate an escape. A tab, 0x09, becomes \x09: high half 0, low half 9.
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += "\"";
    if (word.size() > kShown) out += " (cut, " + std::to_string(word.size()) + " bytes)";
    return out;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

Result<InputLog> ParseInputLog(std::string_view text, std::string_view source) {
    InputLog log;
    Diagnostics errors;
    // Counts every bad line, while `errors` stores only the first kMaxInputLogErrors. Each line
    // calls fail at most once before it is left, so this is a number of lines, not of messages.
    size_t errorCount = 0;
    // Left in place, the mark would stick to the first word, which would then match neither a
    // keyword nor a frame number.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    std::unordered_set<int> down;
    int64_t lastFrame = 0;
    int lineNumber = 0;
    bool seenSeed = false, seenLevel = false;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t newline = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        // Stepping past text.size() ends the loop after the last line. In "seed 5\n0 end" (12
        // bytes) the newline is at 6, so pos becomes 7, then 13, which is greater than 12. Empty
        // text gives one blank line and thus an empty log.
        pos = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        ++lineNumber;
        auto fail = [&](const std::string& reason) {
            if (++errorCount <= kMaxInputLogErrors)
                errors.push_back(
                    {ErrorCode::Malformed, std::string(source) + ":" + std::to_string(lineNumber), reason});
        };
        // Frames never go backwards, and nothing follows the end of a recording.
        auto FrameInOrder = [&](int64_t frame) {
            if (log.endFrame) {
                fail("nothing may follow the end at frame " + std::to_string(*log.endFrame));
                return false;
            }
            if (frame < lastFrame) {
                fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
                return false;
            }
            // Moves on only for a line that passed both checks, so a frame that is out of order
            // does not become the new reference for the lines after it.
            lastFrame = frame;
            return true;
        };
        // Measured before the comment is cut off, so a long comment counts towards the limit as
        // well.
        if (line.size() > kMaxInputLogLineBytes) {
            fail("line is longer than " + std::to_string(kMaxInputLogLineBytes) + " bytes");
            continue;
        }
        // The cut happens at the first '#' wherever it stands, even inside a word: "5 up 0#x"
        // reads as "5 up 0".
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto words = SplitWords(line);
        if (words.empty()) continue;
        InputEvent e;
        e.line = lineNumber;
        // These lines carry no frame number, so they are handled before the frame is parsed and
        // leave lastFrame alone.
        if (words[0] == "seed" || words[0] == "level") {
            const bool isSeed = words[0] == "seed";
            uint64_t value = 0;
            // The level range is checked while the value is still 64 bits wide, so the later cast
            // to int cannot lose anything.
            const bool parsedValue = words.size() == 2 && ParseUnsigned(words[1], value) &&
                                     (isSeed || (value >= 1 && value <= static_cast<uint64_t>(kMaxInputLogLevel)));
            if (!parsedValue) {
                fail(isSeed ? std::string("seed takes one non-negative integer")
                            : "level takes one level number from 1 to " + std::to_string(kMaxInputLogLevel));
            } else if (isSeed ? seenSeed : seenLevel) {
                fail(std::string(words[0]) + " is given twice");
            } else if (isSeed) {
                seenSeed = true;
                log.seed = value;
            } else {
                seenLevel = true;
                log.level = static_cast<int>(value);
            }
            continue;
        }
        if (!ParseInteger(words[0], e.frame) || e.frame < 0) {
            fail("frame " + Quoted(words[0]) + " is not a non-negative integer");
            continue;
        }
        // Two words are enough to enter this branch, so "5 time" gets the message about its
        // missing seconds and not the general one about line shapes.
        if (words.size() >= 2 && (words[1] == "time" || words[1] == "end")) {
            const bool isTime = words[1] == "time";
            float seconds = 0;
            if (isTime && (words.size() != 3 || !ParseFrameSeconds(words[2], seconds))) {
                fail("time takes one number of seconds from 0 to " +
                     std::to_string(static_cast<int>(kMaxInputFrameSeconds)));
                continue;
            }
            if (!isTime && words.size() != 2) {
                fail("end takes nothing after it");
                continue;
            }
            // Called only once the rest of the line is well formed, so a malformed line neither
            // moves lastFrame nor ends the recording.
            if (!FrameInOrder(e.frame)) continue;
            if (isTime) {
                // Frames cannot decrease here, so a duplicate can only be the last entry. Refusing
                // it keeps frameTimes strictly ascending, which the binary search in FrameTimeAt
                // needs.
                if (!log.frameTimes.empty() && log.frameTimes.back().frame == e.frame) {
                    fail("frame " + std::to_string(e.frame) + " already has a time");
                    continue;
                }
                log.frameTimes.push_back({e.frame, seconds});
            } else {
                log.endFrame = e.frame;
            }
            continue;
        }
        if (words.size() < 3) {
            fail("expected \"<frame> down|move|up <finger> ...\" or \"<frame> time|end ...\"");
            continue;
        }
        const std::string_view verb = words[1];
        // Word counts include the frame and the verb. A down has at least 5, and "gui", "mouse"
        // and the mask bring it to 8.
        size_t minWords = 0, maxWords = 0;
        if (verb == "down") {
            e.type = InputEvent::Type::Down;
            minWords = 5;
            maxWords = 8;
        } else if (verb == "move") {
            e.type = InputEvent::Type::Move;
            minWords = maxWords = 5;
        } else if (verb == "up") {
            e.type = InputEvent::Type::Up;
            minWords = 3;
            maxWords = 5;
        } else {
            fail("unknown event " + Quoted(verb) + " (expected down, move or up)");
            continue;
        }
        // An up has either no position or a full one; 4 words would mean an x without a y.
        if (words.size() < minWords || words.size() > maxWords ||
            (e.type == InputEvent::Type::Up && words.size() == 4)) {
            fail(std::string(verb) + " takes " +
                 (e.type == InputEvent::Type::Down   ? "<finger> <x> <y> [gui] [mouse <mask>]"
                  : e.type == InputEvent::Type::Move ? "<finger> <x> <y>"
                                                     : "<finger> [<x> <y>]"));
            continue;
        }
        int64_t finger = 0;
        // Checked as int64_t, so the cast to int below cannot overflow.
        if (!ParseInteger(words[2], finger) || finger < 0 || finger > 1'000'000) {
            fail("finger " + Quoted(words[2]) + " is not a finger index (0 to 1000000)");
            continue;
        }
        e.finger = static_cast<int>(finger);
        // Always true for down and move, which need at least 5 words; only a 3-word up has no
        // position.
        e.hasPosition = words.size() >= 5;
        if (e.hasPosition) {
            if (!ParseCoordinate(words[3], e.position.x) || !ParseCoordinate(words[4], e.position.y)) {
                fail("position " + Quoted(words[3]) + " " + Quoted(words[4]) + " is not two numbers within -" +
                     std::to_string(static_cast<int>(kMaxInputCoordinate)) + " to " +
                     std::to_string(static_cast<int>(kMaxInputCoordinate)));
                continue;
            }
        }
        bool badTail = false;
        // Only a down can have words from index 5 on, since move and up stop at 5 words. "gui"
        // must come first and "mouse" must be next to last: in "3 down 0 10 20 gui mouse 1", i = 5
        // is gui, then i = 6 is mouse because 6 + 2 == 8, and words[7] is the mask.
        for (size_t i = 5; i < words.size() && !badTail; ++i) {
            int64_t mask = 0;
            if (words[i] == "gui" && i == 5) {
                e.overGui = true;
            } else if (words[i] == "mouse" && i + 2 == words.size() && ParseInteger(words[i + 1], mask) && mask >= 1 &&
                       mask <= 255) {
                e.mouseButtons = static_cast<int>(mask);
                // Skips the mask, which was consumed together with "mouse".
                ++i;
            } else {
                fail("unexpected " + Quoted(words[i]) +
                     " (only \"gui\" and then \"mouse <mask>\", a mask from 1 to 255, may follow a down position)");
                badTail = true;
            }
        }
        if (badTail) continue;
        if (!FrameInOrder(e.frame)) continue;
        const bool isDown = down.count(e.finger) != 0;
        if (e.type == InputEvent::Type::Down && isDown) {
            fail("finger " + std::to_string(e.finger) + " is already down");
            continue;
        }
        if (e.type != InputEvent::Type::Down && !isDown) {
            fail("finger " + std::to_string(e.finger) + " is not down");
            continue;
        }
        // Kept up to date even after an error, so that later lines of the same finger are still
        // judged against its real state.
        if (e.type == InputEvent::Type::Down) down.insert(e.finger);
        if (e.type == InputEvent::Type::Up) down.erase(e.finger);
        // Once a line is bad nothing is played, so the events need not be kept.
        if (errorCount == 0) log.events.push_back(e);
    }
    if (errorCount == 0) return log;
    // With 25 bad lines, 20 are listed and this last entry says that 5 more are not shown, 25 in
    // all.
    if (errorCount > kMaxInputLogErrors)
        errors.push_back({ErrorCode::Malformed, std::string(source),
                          std::to_string(errorCount - kMaxInputLogErrors) + " more bad lines not shown (" +
                              std::to_string(errorCount) + " in all)"});
    return Fail(std::move(errors));
}

Result<InputLog> LoadInputLog(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Tested before `error`, because a missing file may set that as well and would then be
    // reported as Unreadable.
    if (status.type() == std::filesystem::file_type::not_found)
        return Fail(ErrorCode::NotFound, path, "cannot read it: no such file");
    if (error) return Fail(ErrorCode::Unreadable, path, "cannot read it: " + error.message());
    if (status.type() == std::filesystem::file_type::directory)
        return Fail(ErrorCode::Unreadable, path, "is a directory, not an input log");
    if (status.type() == std::filesystem::file_type::regular) {
        // Only a regular file has a meaningful size. If the query fails, the error is passed over
        // here and the bounded read below decides.
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (!error && size > kMaxInputLogBytes)
            return Fail(ErrorCode::Unreadable, path, "is larger than " + std::to_string(kMaxInputLogBytes) + " bytes");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(ErrorCode::Unreadable, path, "cannot read it");
    std::string text;
    char buffer[65536];
    // Read in pieces with a bound, so a device or pipe named as a log cannot fill memory.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxInputLogBytes)
            return Fail(ErrorCode::Unreadable, path, "is larger than " + std::to_string(kMaxInputLogBytes) + " bytes");
    }
    // Reaching the end of the file sets only eof and fail; bad means that the read itself broke.
    if (in.bad()) return Fail(ErrorCode::Unreadable, path, "cannot read it");
    return ParseInputLog(text, path);
}

float InputLog::FrameTimeAt(int64_t frame, float fallback) const {
    // Finds the first entry later than `frame`, so the one before it applies. With entries at
    // frames 0 and 10, frame 9 uses the first and frame 10 the second; a frame before the first
    // entry has no predecessor and gets the fallback.
    auto after = std::upper_bound(frameTimes.begin(), frameTimes.end(), frame,
                                  [](int64_t f, const InputFrameTime& t) { return f < t.frame; });
    return after == frameTimes.begin() ? fallback : std::prev(after)->seconds;
}

namespace {

/// The shortest text that reads back as the same float (printf, since not every standard library converts floats
/// with to_chars; nine significant digits always suffice).
std::string ExactFloat(float value) {
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        float back = 0;
        // Checked with the parser's own ParseFloat, so the text is proven against the code that
        // will read it. 0.5 stops at one digit; if no shorter text matches, the nine-digit one
        // remains.
        if (ParseFloat(text, back) && back == value) break;
    }
    return text;
}

}  // namespace

std::string FormatInputLog(const InputLog& log) {
    std::ostringstream out;
    // Positions are streamed directly, and nine significant digits are enough to restore any
    // float.
    out.precision(9);
    if (log.seed) out << "seed " << *log.seed << '\n';
    if (log.level) out << "level " << *log.level << '\n';
    // Events and frame times merge by frame; a frame's time comes before its events.
    size_t nextTime = 0;
    // nextTime only moves forward across calls, so each frame time is written once, and the output
    // has the non-decreasing frames the parser demands.
    auto timesUpTo = [&](int64_t frame) {
        for (; nextTime < log.frameTimes.size() && log.frameTimes[nextTime].frame <= frame; ++nextTime)
            out << log.frameTimes[nextTime].frame << " time " << ExactFloat(log.frameTimes[nextTime].seconds) << '\n';
    };
    for (const auto& e : log.events) {
        timesUpTo(e.frame);
        out << e.frame << ' ';
        switch (e.type) {
            case InputEvent::Type::Down: out << "down"; break;
            case InputEvent::Type::Move: out << "move"; break;
            case InputEvent::Type::Up: out << "up"; break;
        }
        out << ' ' << e.finger;
        // Down and move lines must have coordinates; an up gets them only if it had them, so
        // hasPosition survives the round trip.
        if (e.type != InputEvent::Type::Up || e.hasPosition) out << ' ' << e.position.x << ' ' << e.position.y;
        if (e.type == InputEvent::Type::Down && e.overGui) out << " gui";
        if (e.type == InputEvent::Type::Down && e.mouseButtons != 0) out << " mouse " << e.mouseButtons;
        out << '\n';
    }
    // Writes the times that come after the last event. With an end frame, later times are left
    // out, because the parser refuses frame lines after the end; without one, INT64_MAX lets all
    // through.
    timesUpTo(log.endFrame.value_or(INT64_MAX));
    if (log.endFrame) out << *log.endFrame << " end\n";
    return out.str();
}

Status SaveInputLog(const std::string& path, const InputLog& log) {
    const std::string text = FormatInputLog(log);
    // Binary mode keeps '\n' as it is on platforms that would otherwise turn it into CRLF.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(ErrorCode::IoFailed, path, "cannot write the input log");
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes out buffered bytes now, so a failure such as a full disk shows in the check below;
    // the destructor would hide it.
    out.flush();
    if (!out) return Fail(ErrorCode::IoFailed, path, "writing the input log failed");
    return {};
}

}  // namespace platform
