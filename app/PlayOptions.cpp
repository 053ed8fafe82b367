/*
 * Declares the flags of the play command and turns its arguments into one options value. Most
 * flags are bound straight to fields of that value, while those needing conversion land in a
 * helper struct first and are moved over after parsing. Rules that involve several flags are
 * checked last, once everything has been read. The help text comes from the same declaration, so
 * it lists exactly the flags the parser accepts.
 */
#include "app/PlayOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>

#include "app/CommandLine.h"
#include "app/ReportingFlags.h"
#include "platform/core/ParseFloat.h"

namespace app {

namespace {

/// "L,B,R,T": four non-negative finite numbers of pixels.
bool ParseInsets(const std::string& text, platform::SafeAreaInsets& out) {
    std::vector<float> values;
    size_t start = 0;
    // Reading stops at a fifth value, which is enough to refuse the text: "1,2,3,4,5,6" ends with
    // five values and fails the count below, while "1,2,3" ends with three and fails it too.
    while (values.size() < 5) {
        const size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        float v = 0;
        if (!platform::ParseFloat(part, v) || v < 0 || v > 100000.0f) return false;
        values.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (values.size() != 4) return false;
    // The result is assigned only here, so refused text leaves the caller's insets as they were.
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

// The parser's targets. The members beside the options hold values that are inverted, parsed or
// checked before they reach the options.
struct PlayFlags {
    PlayOptions options;
    std::string safeArea;
    std::string settings;
    bool noVsync = false;
    std::string analyticsUrl;
};

// The returned parser keeps references into the given flags, so they must outlive it and must not
// be moved before parsing is done.
std::unique_ptr<CLI::App> PlayCommandLine(PlayFlags& f) {
    PlayOptions& o = f.options;
    auto cli = NewCommandLine(
        "racer play",
        "Opens the game window and runs the main scene \"Game\" on the saved level. Tap (click) to start,\n"
        "drag sideways to steer. F12 saves a screenshot (racer-<frame>.png), Esc closes the window.\n"
        "Without a display it runs 'racer sim' instead.");
    AddNumberFlag(*cli, "--frames", o.frames, 1, 100000000, "a whole number of at least 1",
                  "render N frames (1/60 s of game time each), then exit");
    AddPathFlag(*cli, "--screenshot", o.screenshot, "FILE", "write the last frame as a PNG (needs --frames)");
    cli->add_flag("--autopilot", o.autopilot, "let the autopilot tap and steer");
    AddPathFlag(*cli, "--record", o.recordPath, "FILE",
                "write the input log of the race (touches, frame times, seed, level) for 'racer sim --input FILE'");
    AddNumberFlag(*cli, "--level", o.level, 1, 9999, "a level number from 1",
                  "jump to this level (global number from 1) with SetLevel;\ndefault: resume at the saved position");
    cli->add_option(
           "--scene", o.scene,
           "run only this scene of the content's scenes folder (e.g. FreeRoam) instead of \"Game\" and a level")
        ->type_name("NAME");
    AddNumberFlag(*cli, "--width", o.width, 16, 16384, "a whole number of pixels from 16 to 16384",
                  "window width in pixels (default 720)");
    AddNumberFlag(*cli, "--height", o.height, 16, 16384, "a whole number of pixels from 16 to 16384",
                  "window height in pixels (default 1280)");
    cli->add_flag("--no-vsync", f.noVsync, "do not wait for the display between frames (for measuring)");
    cli->add_flag("--gles", o.gles, "draw through OpenGL ES 3.0 (as phones and browsers do) instead of 3.3 core");
    cli->add_flag("--fixed-step", o.fixedStep,
                  "advance the game 1/60 s per frame however long frames take (machine-independent tests)");
    cli->add_flag("--stats", o.stats, "print frame times (mean, p95) and draw calls per frame at the end");
    cli->add_option("--safe-area", f.safeArea, "screen margins kept free of the interface, in pixels")
        ->type_name("L,B,R,T")
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
                // These insets are thrown away: the text is parsed here only to judge it, so that
                // a bad value is reported like any other flag error. An empty string tells CLI11
                // that the value is valid.
                platform::SafeAreaInsets insets;
                return ParseInsets(v, insets) ? std::string()
                                              : "expected four non-negative numbers L,B,R,T, got '" + v + "'";
            },
            ""));
    cli->add_flag("--mute", o.mute, "no sound");
    AddNumberFlag(*cli, "--seed", o.seed, "a non-negative whole number",
                  "seed of the game's random generator (default 1)");
    AddPathFlag(*cli, "--content", o.contentDir, "DIR", "content directory (default: the shipped content)");
    AddPathFlag(*cli, "--settings", f.settings, "PATH",
                "settings file (default: $RACER_SETTINGS or the per-user file)");
    AddReportingFlags(*cli, f.analyticsUrl, o.log);
    return cli;
}

}  // namespace

platform::Result<PlayOptions> ParsePlayOptions(const std::vector<std::string>& args,
                                               const std::string& defaultContentDir) {
    PlayFlags f;
    // Set before parsing, so that --content overwrites it when given and the default stays
    // otherwise.
    f.options.contentDir = defaultContentDir;
    auto cli = PlayCommandLine(f);
    auto parsed = ParseCommandLine(*cli, args);
    if (!parsed) return parsed.Forward();
    PlayOptions& o = f.options;
    o.help = *parsed == ParseOutcome::Help;
    o.vsync = !f.noVsync;
    // The result can be ignored, since the flag's validator has already accepted this same text.
    if (!f.safeArea.empty()) ParseInsets(f.safeArea, o.insets);
    // Assigned only when the flag was given; otherwise the optional stays unset and tells later
    // code to use its own default.
    if (cli->count("--settings") > 0) o.settings = f.settings;
    if (cli->count("--analytics-url") > 0) {
        if (auto url = CheckAnalyticsUrl(f.analyticsUrl); !url) return url.Forward();
        o.analyticsUrl = f.analyticsUrl;
    }
    // Without --frames the count stays at -1 and the run has no set last frame to save. Asking for
    // help skips this check and the scene checks.
    if (!o.help && !o.screenshot.empty() && o.frames < 0)
        return platform::Fail(platform::ErrorCode::Usage, "--screenshot", "needs --frames N");
    // Counting the flag, rather than testing the name, tells an empty name apart from a flag that
    // was not given.
    if (!o.help && cli->count("--scene") > 0) {
        if (o.scene.empty())
            return platform::Fail(platform::ErrorCode::Usage, "--scene", "expected a scene name, got ''");
        // Counted as well, so the clash is found whatever values these flags hold. The first one
        // present is named: with both given, the message speaks of --level.
        for (const char* levelFlow : {"--level", "--record"})
            if (cli->count(levelFlow) > 0)
                return platform::Fail(platform::ErrorCode::Usage, "--scene",
                                      std::string("runs no level, so it cannot go with ") + levelFlow);
    }
    return o;
}

// The flags struct only gives the parser something to bind to; nothing is parsed into it.
std::string PlayUsage() {
    PlayFlags f;
    return HelpText(*PlayCommandLine(f));
}

}  // namespace app
