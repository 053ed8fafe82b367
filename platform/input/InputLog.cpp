/*
 * Turns text into input events and back. ParseInputLog cuts the text into lines and words, checks
 * each line's form, then checks it against what earlier lines left behind: the latest frame and
 * the set of fingers that are down. A bad line adds a message and is skipped, so one pass can
 * report several errors. LoadInputLog sends a whole file through the same parser, and
 * FormatInputLog writes text that the parser accepts.
 */
#include "platform/input/InputLog.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace platform {

namespace {

// Splits on spaces, tabs and '\r', so files with CRLF line ends parse alike. The words point into
// `line` and are valid only while its text lives.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseInteger(std::string_view word, int64_t& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // The whole word must be a number: "12x" stops at the x and is refused.
    return ec == std::errc() && ptr == end;
}

bool ParseCoordinate(std::string_view word, float& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // from_chars also reads "inf" and "nan", which are refused here.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::string Quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

}  // namespace

InputLogParseResult ParseInputLog(std::string_view text) {
    InputLogParseResult result;
    std::set<int> down;
    int64_t lastFrame = 0;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t newline = text.find('\n', pos);
        std::string_view line = text.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        // After the last line pos becomes size + 1, which ends the loop; stopping at size would
        // visit an empty last line again and again.
        pos = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        ++lineNumber;
        // The cut comes before the split, so a '#' touching a word ends it too: "5 up 0#x" reads
        // as "5 up 0".
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto words = SplitWords(line);
        if (words.empty()) continue;
        auto fail = [&](const std::string& reason) {
            result.errors.push_back("line " + std::to_string(lineNumber) + ": " + reason);
        };
        InputEvent e;
        e.line = lineNumber;
        if (!ParseInteger(words[0], e.frame) || e.frame < 0) {
            fail("frame " + Quoted(words[0]) + " is not a non-negative integer");
            continue;
        }
        if (words.size() < 3) {
            fail("expected \"<frame> down|move|up <finger> ...\"");
            continue;
        }
        const std::string_view verb = words[1];
        size_t minWords = 0, maxWords = 0;
        if (verb == "down") {
            e.type = InputEvent::Type::Down;
            minWords = 5;
            maxWords = 6;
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
        // An up line has three words or five; with four, as in "7 up 0 12", it has an x but no y.
        if (words.size() < minWords || words.size() > maxWords || (e.type == InputEvent::Type::Up && words.size() == 4)) {
            fail(std::string(verb) + " takes " +
                 (e.type == InputEvent::Type::Down   ? "<finger> <x> <y> [gui]"
                  : e.type == InputEvent::Type::Move ? "<finger> <x> <y>"
                                                     : "<finger> [<x> <y>]"));
            continue;
        }
        int64_t finger = 0;
        // The range is checked on the 64-bit value, so the cast to int below cannot lose anything.
        if (!ParseInteger(words[2], finger) || finger < 0 || finger > 1'000'000) {
            fail("finger " + Quoted(words[2]) + " is not a finger index (0 to 1000000)");
            continue;
        }
        e.finger = static_cast<int>(finger);
        e.hasPosition = words.size() >= 5;
        if (e.hasPosition) {
            if (!ParseCoordinate(words[3], e.position.x) || !ParseCoordinate(words[4], e.position.y)) {
                fail("position " + Quoted(words[3]) + " " + Quoted(words[4]) + " is not two finite numbers");
                continue;
            }
        }
        if (words.size() == 6) {
            if (words[5] != "gui") {
                fail("unexpected " + Quoted(words[5]) + " (only \"gui\" may follow a down position)");
                continue;
            }
            e.overGui = true;
        }
        if (e.frame < lastFrame) {
            fail("frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(lastFrame));
            continue;
        }
        // Moves on before the finger checks, so a line that fails those still sets the lowest
        // frame later lines may use.
        lastFrame = e.frame;
        // Only accepted lines change the set, so after a refused down line that finger's later
        // moves are reported as not down.
        bool isDown = down.count(e.finger) != 0;
        if (e.type == InputEvent::Type::Down && isDown) {
            fail("finger " + std::to_string(e.finger) + " is already down");
            continue;
        }
        if (e.type != InputEvent::Type::Down && !isDown) {
            fail("finger " + std::to_string(e.finger) + " is not down");
            continue;
        }
        if (e.type == InputEvent::Type::Down) down.insert(e.finger);
        if (e.type == InputEvent::Type::Up) down.erase(e.finger);
        result.log.events.push_back(e);
    }
    if (!result.errors.empty()) result.log.events.clear();
    return result;
}

InputLogParseResult LoadInputLog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        InputLogParseResult result;
        result.errors.push_back("cannot read " + path);
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives a log with no events and no errors.
    return ParseInputLog(text.str());
}

std::string FormatInputLog(const InputLog& log) {
    std::ostringstream out;
    // Nine significant digits bring any finite float back to the same value when parsed.
    out.precision(9);
    for (const auto& e : log.events) {
        out << e.frame << ' ';
        switch (e.type) {
            case InputEvent::Type::Down: out << "down"; break;
            case InputEvent::Type::Move: out << "move"; break;
            case InputEvent::Type::Up: out << "up"; break;
        }
        out << ' ' << e.finger;
        // An up without a position writes no coordinates, so it reads back with hasPosition false.
        if (e.type != InputEvent::Type::Up || e.hasPosition) out << ' ' << e.position.x << ' ' << e.position.y;
        if (e.type == InputEvent::Type::Down && e.overGui) out << " gui";
        out << '\n';
    }
    return out.str();
}

}  // namespace platform
