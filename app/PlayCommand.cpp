#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/ContentCheck.h"
#include "app/PlayOptions.h"
#include "app/WindowedRun.h"
#include "platform/ui/Screen.h"

#ifdef RACER_HAS_WINDOW
#include "platform/window/GlfwWindow.h"
#endif

namespace {

using app::PlayOptions;

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: racer play [options]\n\n"
                 "Opens the game window and runs the main scene \"Game\" on the saved level. Tap (click) to start,\n"
                 "drag sideways to steer. F12 saves a screenshot (racer-<frame>.png), Esc closes the window.\n"
                 "Without a display it runs 'racer sim' instead.\n\n"
                 "options:\n"
                 "  --frames N          render N frames (1/60 s of game time each), then exit\n"
                 "  --screenshot FILE   write the last frame as a PNG\n"
                 "  --autopilot         let the autopilot tap and steer\n"
                 "  --level N           the level to race (default 1)\n"
                 "  --width W           window width in pixels (default 720)\n"
                 "  --height H          window height in pixels (default 1280)\n"
                 "  --no-vsync          do not wait for the display between frames (for measuring)\n"
                 "  --gles              draw through OpenGL ES 3.0 (as phones and browsers do) instead of 3.3 core\n"
                 "  --stats             print frame times (mean, p95) and draw calls per frame at the end\n"
                 "  --safe-area L,B,R,T screen margins kept free of the interface, in pixels\n"
                 "  --mute              no sound\n"
                 "  --seed N            seed of the game's random generator (default 1)\n"
                 "  --content DIR       content directory (default: %s)\n"
                 "  --settings PATH     settings file (default: $RACER_SETTINGS or the per-user file)\n"
                 "  -h, --help          show this help\n",
                 app::DefaultContentDir().c_str());
}

template <class T>
bool ParseNumber(const std::string& text, T& out, T lo, T hi) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return false;
    out = value;
    return true;
}

bool ParseInsets(const std::string& text, platform::SafeAreaInsets& out) {
    std::vector<float> values;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        float v = 0;
        if (!ParseNumber(part, v, 0.0f, 100000.0f)) return false;
        values.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (values.size() != 4) return false;
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

/// Reads the arguments; on a usage error returns nothing and fills `error`.
std::optional<PlayOptions> ParseOptions(const std::vector<std::string>& args, std::string& error, bool& help) {
    PlayOptions o;
    o.contentDir = app::DefaultContentDir();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "-h" || a == "--help") {
            help = true;
            return o;
        } else if (a == "--frames") {
            const std::string* v = value("a frame count");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, o.frames, 1, 100000000)) {
                error = "--frames needs a whole number of at least 1, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            const std::string* v = value("a file name");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            o.screenshot = *v;
        } else if (a == "--width" || a == "--height") {
            const std::string* v = value("a size in pixels");
            if (!v) return std::nullopt;
            int& target = a == "--width" ? o.width : o.height;
            if (!ParseNumber(*v, target, 16, 16384)) {
                error = a + " needs a whole number of pixels from 16 to 16384, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--safe-area") {
            const std::string* v = value("four margins L,B,R,T");
            if (!v) return std::nullopt;
            if (!ParseInsets(*v, o.insets)) {
                error = "--safe-area needs four non-negative numbers L,B,R,T, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--level") {
            const std::string* v = value("a level number");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, o.level, 1, 9999)) {
                error = "--level needs a level number from 1, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, o.seed, uint64_t{0}, UINT64_MAX)) {
                error = "--seed needs a non-negative whole number, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--content") {
            const std::string* v = value("a directory");
            if (!v) return std::nullopt;
            o.contentDir = *v;
        } else if (a == "--settings") {
            const std::string* v = value("a file path");
            if (!v) return std::nullopt;
            o.settings = *v;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--gles") {
            o.gles = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

int RunPlay(const std::vector<std::string>& args) {
    std::string error;
    bool help = false;
    std::optional<PlayOptions> options = ParseOptions(args, error, help);
    if (help) {
        PrintUsage(stdout);
        return app::kExitOk;
    }
    if (!options) {
        std::fprintf(stderr, "racer play: %s (see 'racer play --help')\n", error.c_str());
        return app::kExitUsage;
    }
    if (!options->screenshot.empty() && options->frames < 0) {
        std::fprintf(stderr, "racer play: --screenshot needs --frames N (see 'racer play --help')\n");
        return app::kExitUsage;
    }
    if (!app::EnsureValidContent(options->contentDir)) return app::kExitFailure;
#ifdef RACER_HAS_WINDOW
    const bool canDraw = platform::GlfwWindow::DisplayNamed();
    const char* why = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
#else
    const bool canDraw = false;
    const char* why = "this build has no window support";
#endif
    if (!canDraw && !options->screenshot.empty()) {
        // A requested picture that cannot be made is an error, not a headless success.
        std::fprintf(stderr, "racer play: %s, so no screenshot can be taken\n", why);
        return app::kExitFailure;
    }
    if (!canDraw) return app::FallBackToSim(*options, why);
    return app::RunWindowed(*options);
}

const app::CommandRegistration kPlay{{"play", "open the game window and play (headless races without a display)", RunPlay}};

}  // namespace
