/*
 * Turns the argument list into typed, range-checked options in one left-to-right pass. Switches
 * stand alone, while a flag from the valued list consumes the next argument, which a strict number
 * parser or the empty-path check then accepts or refuses. The first problem ends the pass with a
 * message, and a conflict between two options is looked for only after the pass, so their order
 * does not matter. When a flag is repeated, the last value wins.
 */
#include "racers/sim/SimOptions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The whole text must be one number: from_chars skips no spaces and takes no plus sign, and `ptr
// == end` refuses leftovers such as the "x" in "12x". The range is tested after `out` is written,
// so callers must not use `out` when this returns false.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && out >= lo && out <= hi;
}

// For an unsigned type from_chars accepts no minus sign, so "-1" fails instead of wrapping to a
// huge seed. Values beyond 64 bits fail too.
bool ParseUnsigned(const std::string& text, uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// from_chars also reads "inf" and "nan" as numbers, which is why finiteness is tested besides the
// range. Exponents such as "1e2" are accepted.
bool ParseFloat(const std::string& text, float lo, float hi, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out) && out >= lo && out <= hi;
}

}  // namespace

SimOptionsParse ParseSimOptions(const std::vector<std::string>& args, const std::string& defaultContentDir) {
    SimOptionsParse result;
    SimOptions& o = result.options;
    o.contentDir = defaultContentDir;
    // Returns a copy of the result with the message set; options read before the problem keep
    // their values.
    auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after the help flag, so a bad option later in the list still gives
            // an error, not the help text.
            o.help = true;
            continue;
        }
        if (flag == "--stats") {
            o.stats = true;
            continue;
        }
        // A flag listed here needs its own branch below: one without it would be taken for
        // `--content` by the final else.
        static const char* const kValued[] = {"--level", "--races", "--seed", "--skill", "--input",
                                              "--trace", "--content", "--fps", "--max-time"};
        bool valued = false;
        for (const char* v : kValued) valued = valued || flag == v;
        if (!valued) return fail("unknown option '" + flag + "' (see 'racer sim --help')");
        if (i + 1 >= args.size()) return fail(flag + ": missing value");
        // The next argument is taken as it is, even if it looks like a flag: `--trace --stats`
        // writes to a file named "--stats".
        const std::string& value = args[++i];
        long long n = 0;
        if (flag == "--level") {
            if (!ParseInt(value, 1, 9999, n)) return fail("--level: expected a level number from 1, got '" + value + "'");
            o.level = static_cast<int>(n);
        } else if (flag == "--races") {
            if (!ParseInt(value, 1, 1000000, n)) return fail("--races: expected a count from 1 to 1000000, got '" + value + "'");
            o.races = static_cast<int>(n);
        } else if (flag == "--seed") {
            if (!ParseUnsigned(value, o.seed)) return fail("--seed: expected a non-negative integer, got '" + value + "'");
        } else if (flag == "--skill") {
            if (!ParseFloat(value, 0.0f, 1.0f, o.skill)) return fail("--skill: expected a number in [0, 1], got '" + value + "'");
            o.skillGiven = true;
        } else if (flag == "--fps") {
            if (!ParseInt(value, 10, 1000, n)) return fail("--fps: expected frames per second from 10 to 1000, got '" + value + "'");
            o.fps = static_cast<int>(n);
        } else if (flag == "--max-time") {
            if (!ParseFloat(value, 1.0f, 86400.0f, o.maxRaceSeconds))
                return fail("--max-time: expected seconds from 1 to 86400, got '" + value + "'");
        } else if (value.empty()) {
            // Only the path flags get this far, since the numeric ones are handled above and their
            // parsers refuse empty text.
            return fail(flag + ": empty path");
        } else if (flag == "--input") {
            o.inputPath = value;
        } else if (flag == "--trace") {
            o.tracePath = value;
        } else {
            o.contentDir = value;
        }
    }
    // The default skill is also a legal value, so skillGiven tells whether the flag was used: even
    // `--skill 1` conflicts with `--input`.
    if (!o.inputPath.empty() && o.skillGiven) return fail("--skill steers the autopilot and cannot be used with --input");
    return result;
}

// Defaults and limits are literal text here, so a change to them in SimOptions or ParseSimOptions
// must be repeated by hand.
std::string SimUsage() {
    return "usage: racer sim [options]\n"
           "Runs races headless, as fast as the machine allows, with a fixed frame time. Prints one line per race:\n"
           "  race <n>: level=<n> result=<won|lost|timeout> time=<seconds> pickups=<n> hits=<n>\n"
           "\n"
           "options:\n"
           "  --level N      level to race (default 1)\n"
           "  --races N      races to run one after the other (default 1); race k uses seed N+k-1\n"
           "  --seed N       seed of every random draw, the game's and the autopilot's (default 1)\n"
           "  --skill X      autopilot skill in [0, 1]: 1 plays well, lower notices late, misjudges, drags noisily\n"
           "                 (default 1)\n"
           "  --input FILE   play a scripted input log (see docs/input-log.md) instead of the autopilot\n"
           "  --trace FILE   write one JSON line per frame: positions, speeds, pickup state, drag, events\n"
           "  --stats        also print wall-clock figures: simulated seconds per second, physics share\n"
           "  --fps N        frames per simulated second (default 60); physics steps at a fixed 1/50 s\n"
           "  --max-time S   simulated seconds after which a race counts as a timeout (default 300)\n"
           "  --content DIR  content folder (default: the shipped content)\n"
           "  --help         this text\n"
           "\n"
           "Same seed and same input give byte-identical output and traces. Exit codes: 0 done, 1 content or race\n"
           "set-up failure, 2 bad options or unreadable files.\n";
}
