#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayCommand.h"

#include <iostream>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/ContentCheck.h"
#include "app/DemoScene.h"
#include "app/FrameStats.h"
#include "app/PlayOptions.h"
#include "app/ReadablePath.h"
#include "platform/audio/AudioOutput.h"
#include "platform/content/SceneManager.h"
#include "platform/core/FindComponents.h"
#include "platform/input/TouchService.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderScene.h"
#include "platform/render/VirtualCameraBrain.h"
#include "platform/settings/SettingsPath.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "platform/ui/Screen.h"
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

using app::FrameRecord;
using app::PlayOptions;
using app::PrintStats;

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

int RunWindowed(const PlayOptions& o) {
    platform::GlfwWindow window;
    platform::GlfwWindow::Options windowOptions;
    windowOptions.width = o.width;
    windowOptions.height = o.height;
    windowOptions.vsync = o.vsync;
    windowOptions.gles = o.gles;
    if (platform::Status opened = window.Open(windowOptions); !opened) {
        if (opened.Code() == platform::ErrorCode::Unavailable && o.screenshot.empty())
            return FallBackToSim(o, opened.Errors().front().ToString());
        return app::Report("racer play", opened.Errors(), std::cerr);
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
    if (platform::Status ready = renderer.Init(dialect, textures); !ready) return app::Report("racer play", ready.Errors(), std::cerr);
    if (platform::Status ready = uiRenderer.Init(dialect, kFontPath, textures); !ready)
        return app::Report("racer play", ready.Errors(), std::cerr);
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
    platform::Status screenshotWritten;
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
            screenshotWritten = platform::WriteFramebufferPng(o.screenshot, w, h);
        if (snapshotRequested && w > 0 && h > 0) {
            snapshotRequested = false;
            const std::string name = "racer-" + std::to_string(frame) + ".png";
            if (platform::Status shot = platform::WriteFramebufferPng(name, w, h); shot) std::printf("screenshot: %s\n", name.c_str());
            else (void)app::Report("racer play", shot.Errors(), std::cerr);
            std::fflush(stdout);
        }
        window.SwapBuffers();
        using Ms = std::chrono::duration<double, std::milli>;
        records.push_back({Ms(Clock::now() - begin).count(), Ms(updated - begin).count(), Ms(drawn - updated).count(), drawCalls});
    }
    window.ConnectInput(nullptr, nullptr);
    if (o.frames > 0) std::printf("frames: %lld\n", static_cast<long long>(frame));
    if (o.stats) PrintStats(records, window.RendererName());
    if (!screenshotWritten) return app::Report("racer play", screenshotWritten.Errors(), std::cerr);
    if (!o.screenshot.empty() && o.frames > 0 && frame < o.frames) {
        std::fprintf(stderr, "racer play: the window closed after %lld frames; no screenshot written\n",
                     static_cast<long long>(frame));
        return app::kExitFailure;
    }
    return app::kExitOk;
}

#endif

}  // namespace

namespace app {

int RunPlay(const std::vector<std::string>& args) {
    constexpr const char* kCommand = "racer play";
    const platform::Result<PlayOptions> parsed = ParsePlayOptions(args, DefaultContentDir());
    if (!parsed) return Report(kCommand, parsed.Errors(), std::cerr);
    const PlayOptions& options = *parsed;
    if (options.help) {
        std::cout << PlayUsage();
        return kExitOk;
    }
    // Everything that can be checked without a window is, so a mistake never opens one.
    if (!options.demo) {
        if (auto readable = CheckReadableDirectory(options.contentDir); !readable)
            return Report(kCommand, readable.Errors(), std::cerr);
        if (!EnsureValidContent(options.contentDir)) return kExitFailure;
        if (auto listed = CheckLevelListed(options.contentDir, options.level); !listed)
            return Report(kCommand, listed.Errors(), std::cerr);
    }
#ifdef RACER_HAS_WINDOW
    const bool canDraw = platform::GlfwWindow::DisplayNamed();
    const char* why = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
#else
    const bool canDraw = false;
    const char* why = "this build has no window support";
#endif
    if (!canDraw && !options.screenshot.empty()) {
        // A requested picture that cannot be made is an error, not a headless success.
        return Report(kCommand,
                      platform::Fail(platform::ErrorCode::Unavailable, "", std::string(why) + ", so no screenshot can be taken")
                          .diagnostics,
                      std::cerr);
    }
    if (!canDraw) return FallBackToSim(options, why);
#ifdef RACER_HAS_WINDOW
    return RunWindowed(options);
#endif
}

}  // namespace app
