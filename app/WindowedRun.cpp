#include "app/WindowedRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/ContentCheck.h"
#include "app/FrameStats.h"
#include "host/GameHost.h"
#include "host/RaceTracker.h"
#include "levels/LevelSystem.h"
#include "platform/audio/AudioOutput.h"
#include "platform/input/InputRecorder.h"
#include "platform/render/RenderScene.h"
#include "platform/render/VirtualCameraBrain.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiScene.h"
#include "racers/autopilot/Autopilot.h"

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

namespace app {

namespace {

constexpr const char* kCommand = "racer play";

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;
/// Level scenes may still arrive through the scene manager in the first frames; the camera is looked for after them.
constexpr int64_t kCameraCheckFrame = 10;

GameHost::Options HostOptionsFor(const PlayOptions& o) {
    GameHost::Options host;
    host.mode = GameHost::Mode::Windowed;
    host.contentDir = o.contentDir;
    host.seed = o.seed;
    host.settingsPath = o.settings;
    host.insets = o.insets;
#ifdef RACER_HAS_AUDIO
    if (!o.mute) {
        host.audioOutput = [contentDir =
                                o.contentDir](platform::World& world) -> std::unique_ptr<platform::AudioOutput> {
            auto openal = std::make_unique<platform::OpenAlOutput>(world);
            openal->Open();
            openal->SetContentRoot(contentDir);
            return openal;
        };
    }
#endif
    return host;
}

}  // namespace

int FallBackToSim(const PlayOptions& o, const std::string& reason) {
    for (const Command& c : CommandTable())
        if (c.name == "sim") {
            std::fprintf(stderr, "racer play: %s; running headless races instead ('racer sim')\n", reason.c_str());
            std::vector<std::string> args{"--level", std::to_string(std::max(1, o.level)), "--seed",
                                          std::to_string(o.seed)};
            if (o.contentDir != DefaultContentDir()) args.insert(args.end(), {"--content", o.contentDir});
            return c.run(args);
        }
    std::fprintf(stderr, "racer play: %s, and this build has no headless runner ('racer sim'); nothing to do\n",
                 reason.c_str());
    return kExitOk;
}

#ifdef RACER_HAS_WINDOW

int RunWindowed(const PlayOptions& o) {
    // The window and its GL context outlive the host; the renderers, made after the host, go before both.
    platform::GlfwWindow window;
    platform::GlfwWindow::Options windowOptions;
    windowOptions.width = o.width;
    windowOptions.height = o.height;
    windowOptions.vsync = o.vsync;
    windowOptions.gles = o.gles;
    if (platform::Status opened = window.Open(windowOptions); !opened) {
        if (opened.Code() == platform::ErrorCode::Unavailable && o.screenshot.empty() && o.recordPath.empty())
            return FallBackToSim(o, opened.Errors().front().ToString());
        return Report(kCommand, opened.Errors(), std::cerr);
    }

    GameHost host(HostOptionsFor(o));
    platform::World& world = host.GetWorld();
    platform::Screen& screen = *host.GetScreen();
    const platform::rx::ScopedSubscription screenLink = window.ConnectScreen(screen);

    // Without --level the game resumes at the saved position, as a player reopening it would.
    if (const platform::Status load = o.level > 0 ? host.LoadLevel(o.level) : host.LoadCurrentLevel(); !load) {
        return Report(kCommand, load.Errors(), std::cerr);
    }

    platform::GlTextureCache textures(o.contentDir);
    platform::GlRenderer renderer;
    platform::GlUiRenderer uiRenderer;
    const platform::GlslDialect dialect =
        window.IsGles() ? platform::GlslDialect::Es300 : platform::GlslDialect::Desktop330;
    if (platform::Status ready = renderer.Init(dialect, textures); !ready)
        return Report(kCommand, ready.Errors(), std::cerr);
    if (platform::Status ready = uiRenderer.Init(dialect, kFontPath, textures); !ready)
        return Report(kCommand, ready.Errors(), std::cerr);
    platform::UiEventSystem& ui = *host.Ui();
    platform::rx::ScopedSubscription inputLink =
        window.ConnectInput(host.Touch(), [&ui](platform::Vec2 p) { return ui.IsOverGui(p); });

    std::unique_ptr<Autopilot> autopilot;
    if (o.autopilot) {
        Autopilot::Settings pilot;
        pilot.seed = o.seed;
        pilot.pressPosition = {static_cast<float>(screen.Width()) * 0.5f, static_cast<float>(screen.Height()) * 0.5f};
        autopilot = Autopilot::Install(world, pilot);
    }

    // The level on screen: the one asked for, else the saved position that was loaded.
    auto* progression = host.Progression();
    const int shownLevel = o.level > 0 ? o.level : (progression ? progression->CurrentLevelIndex() + 1 : 1);

    // The race is followed as 'racer sim' follows it, and the touches are recorded, so that a replay can match it.
    std::string trackError;
    RaceTracker::Settings trackSettings;
    trackSettings.level = shownLevel;
    const std::unique_ptr<RaceTracker> tracker = RaceTracker::Start(host, trackSettings, trackError);
    std::unique_ptr<platform::InputRecorder> recorder;
    if (!o.recordPath.empty()) recorder = std::make_unique<platform::InputRecorder>(host.Touch());

    using Clock = std::chrono::steady_clock;
    std::vector<FrameRecord> records;
    if (o.frames > 0) records.reserve(static_cast<size_t>(o.frames));
    auto last = Clock::now();
    int64_t frame = 0;
    bool cameraChecked = false;
    const auto noCamera = [shownLevel] {
        std::fprintf(stderr, "racer play: level %d has no Camera in its scenes, so there is nothing to draw\n",
                     shownLevel);
        return kExitFailure;
    };
    platform::Status screenshotWritten;
    bool snapshotRequested = false;
    window.OnKey([&snapshotRequested](int key) {
        if (key == GLFW_KEY_F12) snapshotRequested = true;
    });
    for (; !window.ShouldClose() && (o.frames < 0 || frame < o.frames); ++frame) {
        const auto begin = Clock::now();
        window.PollEvents();
        float dt = kFixedFrameSeconds;
        if (o.frames < 0) dt = std::min(0.1f, std::chrono::duration<float>(begin - last).count());
        last = begin;
        world.Frame(dt);
        if (tracker) tracker->AfterFrame();
        const auto updated = Clock::now();
        if (!cameraChecked && frame == kCameraCheckFrame) {
            cameraChecked = true;
            if (!platform::FindRenderingCamera(world)) return noCamera();
        }
        const int w = window.FramebufferWidth(), h = window.FramebufferHeight();
        int drawCalls = 0;
        if (w > 0 && h > 0) {
            platform::DrawList list =
                platform::CollectRenderScene(world, static_cast<float>(w) / static_cast<float>(h));
            drawCalls += renderer.Render(list, w, h).drawCalls;
            drawCalls += uiRenderer.Render(platform::CollectUiScene(world, screen), w, h);
        }
        const auto drawn = Clock::now();
        if (w > 0 && h > 0 && frame + 1 == o.frames && !o.screenshot.empty())
            screenshotWritten = platform::WriteFramebufferPng(o.screenshot, w, h);
        if (snapshotRequested && w > 0 && h > 0) {
            snapshotRequested = false;
            const std::string name = "racer-" + std::to_string(frame) + ".png";
            if (platform::Status shot = platform::WriteFramebufferPng(name, w, h); shot)
                std::printf("screenshot: %s\n", name.c_str());
            else (void)Report(kCommand, shot.Errors(), std::cerr);
            std::fflush(stdout);
        }
        window.SwapBuffers();
        using Ms = std::chrono::duration<double, std::milli>;
        records.push_back(
            {Ms(Clock::now() - begin).count(), Ms(updated - begin).count(), Ms(drawn - updated).count(), drawCalls});
    }
    // A run too short to reach the check frame still must not pass a level that draws nothing.
    if (!cameraChecked && frame > 0 && !platform::FindRenderingCamera(world)) return noCamera();
    inputLink.Dispose();
    if (o.frames > 0) std::printf("frames: %lld\n", static_cast<long long>(frame));
    if (tracker) std::printf("%s\n", FormatRaceLine(tracker->Result()).c_str());
    if (recorder) {
        platform::InputLog recorded = recorder->Log();
        recorded.seed = o.seed;
        recorded.level = shownLevel;
        if (platform::Status saved = platform::SaveInputLog(o.recordPath, recorded); !saved)
            return Report(kCommand, saved.Errors(), std::cerr);
        std::printf("recorded: %s (%lld frames)\n", o.recordPath.c_str(), static_cast<long long>(recorder->Frames()));
    }
    if (o.stats) PrintStats(records, window.RendererName());
    if (!screenshotWritten) return Report(kCommand, screenshotWritten.Errors(), std::cerr);
    if (!o.screenshot.empty() && o.frames > 0 && frame < o.frames) {
        std::fprintf(stderr, "racer play: the window closed after %lld frames; no screenshot written\n",
                     static_cast<long long>(frame));
        return kExitFailure;
    }
    return kExitOk;
}

#else

int RunWindowed(const PlayOptions& o) { return FallBackToSim(o, "this build has no window support"); }

#endif

}  // namespace app
