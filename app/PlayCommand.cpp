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
#include "app/DemoScene.h"
#include "platform/audio/AudioOutput.h"
#include "platform/content/SceneManager.h"
#include "platform/core/FindComponents.h"
#include "platform/input/TouchService.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderScene.h"
#include "platform/render/VirtualCameraBrain.h"
#include "platform/settings/SettingsPath.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "platform/screen/Screen.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiScene.h"
#include "racers/autopilot/Autopilot.h"
#include "racers/sim/HeadlessGame.h"

#ifdef RACER_HAS_WINDOW
#include "platform/window/GlRenderer.h"
#include "platform/window/GlTextureCache.h"
#include "platform/window/GlUiRenderer.h"
#include "platform/window/GlfwWindow.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include "platform/window/Screenshot.h"
#endif
#ifdef RACER_HAS_AUDIO
#include "platform/audio/openal/OpenAlOutput.h"
#endif

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;

struct PlayOptions {
    int frames = -1;  ///< -1: until the window closes
    std::string screenshot;
    bool autopilot = false;
    int width = platform::Screen::kDefaultWidth;
    int height = platform::Screen::kDefaultHeight;
    bool vsync = true;
    bool gles = false;
    bool stats = false;
    bool demo = false;
    bool mute = false;
    int level = 1;
    uint64_t seed = 1;
    std::string contentDir;
    std::optional<std::string> settings;
    platform::SafeAreaInsets insets;
};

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
                 "  --demo              show the built-in demo race instead of the content\n"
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
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

/// Runs headless races instead: the options that make sense without a window are handed on.
int FallBackToSim(const PlayOptions& o, const std::string& reason) {
    for (const app::Command& c : app::CommandTable())
        if (c.name == "sim") {
            std::fprintf(stderr, "racer play: %s; running headless races instead ('racer sim')\n", reason.c_str());
            std::vector<std::string> args{"--level", std::to_string(o.level), "--seed", std::to_string(o.seed)};
            if (o.contentDir != app::DefaultContentDir()) args.insert(args.end(), {"--content", o.contentDir});
            return c.run(args);
        }
    std::fprintf(stderr, "racer play: %s, and this build has no headless runner ('racer sim'); nothing to do\n",
                 reason.c_str());
    return app::kExitOk;
}

#ifdef RACER_HAS_WINDOW

/// Drives the built-in demo race, which has no Player for the game's autopilot to steer: taps the start screen,
/// then drags from side to side through the touch service like a player's finger.
class DemoDriver {
public:
    explicit DemoDriver(platform::TouchService& touch) : touch_(touch) {}
    void Step(int64_t frame, const platform::Screen& screen) {
        const float w = static_cast<float>(screen.Width()), h = static_cast<float>(screen.Height());
        const platform::Vec2 centre{w * 0.5f, h * 0.35f};
        if (frame == kTapFrame) touch_.PressFinger(kFinger, centre);
        if (frame == kTapFrame + 2) touch_.ReleaseFinger(kFinger);
        if (frame == kSteerFrame) touch_.PressFinger(kFinger, centre);
        if (frame > kSteerFrame) {
            float t = static_cast<float>(frame - kSteerFrame) * kFixedFrameSeconds;
            touch_.MoveFinger(kFinger, {centre.x + w * 0.3f * std::sin(t * 1.3f), centre.y});
        }
    }

private:
    static constexpr int kFinger = 0;
    static constexpr int64_t kTapFrame = 20;
    static constexpr int64_t kSteerFrame = 40;
    platform::TouchService& touch_;
};

struct FrameRecord {
    double milliseconds;  ///< the whole frame
    double updateMilliseconds;  ///< the game's frame: input, physics, components, systems
    double drawMilliseconds;    ///< collecting and submitting the draw lists
    int drawCalls;
};

void PrintStats(const std::vector<FrameRecord>& frames, const std::string& renderer) {
    // The first frame compiles shaders and uploads meshes; it is left out of the figures.
    if (frames.size() < 2) return;
    std::vector<double> ms;
    double drawSum = 0, updateSum = 0, submitSum = 0;
    int drawMax = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        const FrameRecord& f = frames[i];
        ms.push_back(f.milliseconds);
        updateSum += f.updateMilliseconds;
        submitSum += f.drawMilliseconds;
        drawSum += f.drawCalls;
        drawMax = std::max(drawMax, f.drawCalls);
    }
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    const double p95 = ms[std::min(ms.size() - 1, static_cast<size_t>(std::ceil(0.95 * static_cast<double>(ms.size()))) - 1)];
    std::printf("renderer: %s\n", renderer.c_str());
    std::printf("frame time (frames 2..%zu): mean %.2f ms, p95 %.2f ms, max %.2f ms\n", frames.size(), mean, p95, ms.back());
    const double n = static_cast<double>(ms.size());
    std::printf("  of which: game update %.2f ms, draw submission %.2f ms, the rest (GPU, present) %.2f ms\n",
                updateSum / n, submitSum / n, mean - (updateSum + submitSum) / n);
    std::printf("draw calls per frame: mean %.1f, max %d\n", drawSum / n, drawMax);
}

int RunWindowed(const PlayOptions& o) {
    platform::GlfwWindow window;
    platform::GlfwWindow::Options windowOptions;
    windowOptions.width = o.width;
    windowOptions.height = o.height;
    windowOptions.vsync = o.vsync;
    windowOptions.gles = o.gles;
    if (std::string e = window.Open(windowOptions); !e.empty()) {
        if (e.starts_with("cannot initialise GLFW") && o.screenshot.empty()) return FallBackToSim(o, e);
        std::fprintf(stderr, "racer play: %s\n", e.c_str());
        return app::kExitFailure;
    }

    HeadlessGame::Options gameOptions;
    gameOptions.contentDir = o.contentDir;
    gameOptions.seed = o.seed;
    HeadlessGame game(gameOptions);
    platform::World& world = game.GetWorld();
    platform::TouchService& touch = game.Touch();

    platform::Screen screen;
    screen.SetSafeAreaInsets(o.insets);
    world.SetService<platform::Screen>(&screen);
    window.ConnectScreen(&screen);
    auto settings = platform::SqliteSettingsStore::Open(platform::ResolveSettingsPath(o.settings));
    world.SetService<platform::SettingsStore>(settings.store.get());
    platform::content::SceneManager scenes(world, game.Loader());
    // Presentation runs after the game's systems: UI presses, sound, and last the camera brain.
    platform::UiEventSystem ui(world, touch);
    std::unique_ptr<platform::AudioOutput> audio;
#ifdef RACER_HAS_AUDIO
    if (!o.mute) {
        auto openal = std::make_unique<platform::OpenAlOutput>(world);
        openal->Open();
        openal->SetContentRoot(o.contentDir);
        audio = std::move(openal);
    }
#endif
    platform::VirtualCameraBrain brain(world);
    // The scenes go before the services their components reach while shutting down; then those services leave.
    struct Shutdown {
        platform::World& world;
        ~Shutdown() {
            for (platform::Scene* scene : world.Scenes()) world.UnloadScene(*scene);
            world.SetService<platform::SettingsStore>(nullptr);
            world.SetService<platform::Screen>(nullptr);
        }
    } shutdown{world};

    if (!o.demo) {
        HeadlessGame::LevelLoad load = game.LoadLevel(o.level);
        if (!load.Ok()) {
            for (const auto& e : load.errors) std::fprintf(stderr, "%s\n", e.c_str());
            std::fprintf(stderr, "racer play: cannot load level %d\n", o.level);
            return load.status == HeadlessGame::LevelLoad::Status::UnknownLevel ? app::kExitUsage : app::kExitFailure;
        }
    }

    platform::GlTextureCache textures(o.contentDir);
    platform::GlRenderer renderer;
    platform::GlUiRenderer uiRenderer;
    const platform::GlslDialect dialect = window.IsGles() ? platform::GlslDialect::Es300 : platform::GlslDialect::Desktop330;
    if (std::string e = renderer.Init(dialect, textures); !e.empty()) {
        std::fprintf(stderr, "racer play: %s\n", e.c_str());
        return app::kExitFailure;
    }
    if (std::string e = uiRenderer.Init(dialect, kFontPath, textures); !e.empty()) {
        std::fprintf(stderr, "racer play: %s\n", e.c_str());
        return app::kExitFailure;
    }
    window.ConnectInput(&touch, [&ui](platform::Vec2 p) { return ui.IsOverGui(p); });

    std::unique_ptr<Autopilot> autopilot;
    std::optional<DemoDriver> demoDriver;
    auto startDemo = [&] {
        app::BuildDemoScene(world);
        if (o.autopilot) demoDriver.emplace(touch);
    };
    if (o.demo) {
        startDemo();
    } else if (o.autopilot) {
        Autopilot::Settings pilot;
        pilot.seed = o.seed;
        pilot.pressPosition = {static_cast<float>(screen.Width()) * 0.5f, static_cast<float>(screen.Height()) * 0.5f};
        autopilot = Autopilot::Install(world, pilot);
    }

    using Clock = std::chrono::steady_clock;
    std::vector<FrameRecord> records;
    if (o.frames > 0) records.reserve(static_cast<size_t>(o.frames));
    auto last = Clock::now();
    int64_t frame = 0;
    bool demoChecked = o.demo;
    std::string screenshotError;
    bool snapshotRequested = false;
    window.OnKey([&snapshotRequested](int key) {
        if (key == GLFW_KEY_F12) snapshotRequested = true;
    });
    for (; !window.ShouldClose() && (o.frames < 0 || frame < o.frames); ++frame) {
        const auto begin = Clock::now();
        window.PollEvents();
        if (demoDriver) demoDriver->Step(frame, screen);
        float dt = kFixedFrameSeconds;
        if (o.frames < 0) dt = std::min(0.1f, std::chrono::duration<float>(begin - last).count());
        last = begin;
        world.Frame(dt);
        const auto updated = Clock::now();
        // Level scenes arrive a few frames after the main scene; a content set without a camera gets the demo.
        if (!demoChecked && frame == 10) {
            demoChecked = true;
            if (!platform::FindRenderingCamera(world)) {
                std::fprintf(stderr, "racer play: the loaded scenes have no Camera; showing the built-in demo race\n");
                if (autopilot) autopilot->Stop();
                autopilot.reset();
                startDemo();
            }
        }
        const int w = window.FramebufferWidth(), h = window.FramebufferHeight();
        int drawCalls = 0;
        if (w > 0 && h > 0) {
            platform::DrawList list = platform::CollectRenderScene(world, static_cast<float>(w) / static_cast<float>(h));
            drawCalls += renderer.Render(list, w, h).drawCalls;
            drawCalls += uiRenderer.Render(platform::CollectUiScene(world, screen), w, h);
        }
        const auto drawn = Clock::now();
        if (w > 0 && h > 0 && frame + 1 == o.frames && !o.screenshot.empty())
            screenshotError = platform::WriteFramebufferPng(o.screenshot, w, h);
        if (snapshotRequested && w > 0 && h > 0) {
            snapshotRequested = false;
            const std::string name = "racer-" + std::to_string(frame) + ".png";
            std::string e = platform::WriteFramebufferPng(name, w, h);
            if (e.empty()) std::printf("screenshot: %s\n", name.c_str());
            else std::fprintf(stderr, "racer play: screenshot: %s\n", e.c_str());
            std::fflush(stdout);
        }
        window.SwapBuffers();
        using Ms = std::chrono::duration<double, std::milli>;
        records.push_back({Ms(Clock::now() - begin).count(), Ms(updated - begin).count(), Ms(drawn - updated).count(), drawCalls});
    }
    window.ConnectInput(nullptr, nullptr);
    if (o.frames > 0) std::printf("frames: %lld\n", static_cast<long long>(frame));
    if (o.stats) PrintStats(records, window.RendererName());
    if (!screenshotError.empty()) {
        std::fprintf(stderr, "racer play: screenshot: %s\n", screenshotError.c_str());
        return app::kExitFailure;
    }
    if (!o.screenshot.empty() && o.frames > 0 && frame < o.frames) {
        std::fprintf(stderr, "racer play: the window closed after %lld frames; no screenshot written\n",
                     static_cast<long long>(frame));
        return app::kExitFailure;
    }
    return app::kExitOk;
}

#endif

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
    if (!options->demo && !app::EnsureValidContent(options->contentDir)) return app::kExitFailure;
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
    if (!canDraw) return FallBackToSim(*options, why);
#ifdef RACER_HAS_WINDOW
    return RunWindowed(*options);
#endif
}

const app::CommandRegistration kPlay{{"play", "open the game window and play (headless races without a display)", RunPlay}};

}  // namespace
