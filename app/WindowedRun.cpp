/*
 * Runs the game in a window, or hands over to headless races when no window is available. Starting
 * a session opens the window, builds the host, loads the level, sets up the renderers and then
 * attaches input, autopilot, race tracking and recording. Each frame polls events, advances the
 * world, draws the 3D scene and the UI, takes requested screenshots, swaps buffers and stores a
 * record of times and allocations. When a frame returns false, the finishing step prints results,
 * saves the recording and picks the exit code.
 */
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
#include "app/PlayerParts.h"
#include "app/ReportingFlags.h"
#include "host/GameHost.h"
#include "host/RaceTracker.h"
#include "levels/LevelSystem.h"
#include "platform/audio/AudioOutput.h"
#include "platform/content/SceneManager.h"
#include "platform/core/HeapCounter.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputRecorder.h"
#include "platform/physics/PhysicsWorld.h"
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
#ifdef RACER_HAS_WEB
#include "platform/window/web/BrowserMainLoop.h"
#include "platform/window/web/PageRequests.h"
#endif
#ifdef RACER_HAS_AUDIO
#include "platform/audio/openal/OpenAlOutput.h"
#endif

namespace app {

namespace {

constexpr const char* kCommand = "racer play";

#ifdef RACER_HAS_WEB
constexpr const char* kPlayerPartsRequest = "player.parts";
#endif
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
    host.analyticsUrl = o.analyticsUrl;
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

// Looks the headless command up in the list by name and runs it with arguments rebuilt from the
// play options. A build without that command prints a message and still counts as success.
int FallBackToSim(const PlayOptions& o, const std::string& reason, const std::vector<Command>& commands) {
    for (const Command& c : commands)
        if (c.name == "sim") {
            std::fprintf(stderr, "racer play: %s; running headless races instead ('racer sim')\n", reason.c_str());
            // A level of 0 means the saved position, which a headless race does not resume, so it
            // becomes level 1.
            std::vector<std::string> args{"--level", std::to_string(std::max(1, o.level)), "--seed",
                                          std::to_string(o.seed)};
            if (o.contentDir != DefaultContentDir()) args.insert(args.end(), {"--content", o.contentDir});
            if (o.analyticsUrl) args.insert(args.end(), {"--analytics-url", *o.analyticsUrl});
            if (o.log) args.emplace_back("--log");
            return c.run(args);
        }
    std::fprintf(stderr, "racer play: %s, and this build has no headless runner ('racer sim'); nothing to do\n",
                 reason.c_str());
    return kExitOk;
}

#ifdef RACER_HAS_WINDOW

// The session lives on the heap and only its pointer moves, so the callbacks below may keep
// references to it. Each failure returns early and destroys the session, so the destructor also
// runs after an unfinished start.
platform::Result<std::unique_ptr<WindowedSession>> WindowedSession::Start(const PlayOptions& options) {
    std::unique_ptr<WindowedSession> session(new WindowedSession(options));
    WindowedSession& s = *session;
    const PlayOptions& o = s.options_;
    platform::GlfwWindow& window = s.window_;
    platform::GlfwWindow::Options windowOptions;
    windowOptions.width = o.width;
    windowOptions.height = o.height;
    windowOptions.vsync = o.vsync;
    windowOptions.gles = o.gles;
    // The window comes first: the renderers need its graphics context, and when it cannot open no
    // host has been built yet.
    if (platform::Status opened = window.Open(windowOptions); !opened) return opened.Forward();

    s.host_ = std::make_unique<GameHost>(HostOptionsFor(o));
    GameHost& host = *s.host_;
    PrintNotices(kCommand, host, std::cerr);
    platform::World& world = host.GetWorld();
#ifdef RACER_HAS_WEB
    s.pageProbe_ = std::make_unique<platform::web::PageProbe>(world);
    platform::web::PageRequests::Add(kPlayerPartsRequest,
                                     [&world](std::string_view, double) { return PlayerPartsReport(world); });
#endif
    platform::Screen& screen = *host.GetScreen();
    s.screenLink_ = window.ConnectScreen(screen);

    // Without --level the game resumes at the saved position, as a player reopening it would; --scene runs no level.
    const platform::Status load = !o.scene.empty() ? host.LoadSceneAlone(o.scene)
                                  : o.level > 0    ? host.LoadLevel(o.level)
                                                   : host.LoadCurrentLevel();
    if (!load) return load.Forward();

    // Added after the first load, so it hears only of scenes that arrive later. Each of them marks
    // the static draw data, which Frame passes to the collector, as out of date.
    if (platform::content::SceneManager* scenes = host.Scenes())
        s.sceneLoadLink_ =
            scenes->AddSceneLoadedListener([&s](platform::Scene&, platform::LoadSceneMode) { s.statics_.MarkDirty(); });

    s.textures_ = std::make_unique<platform::GlTextureCache>(o.contentDir);
    const platform::GlslDialect dialect =
        window.IsGles() ? platform::GlslDialect::Es300 : platform::GlslDialect::Desktop330;
    if (platform::Status ready = s.renderer_.Init(dialect, *s.textures_); !ready) return ready.Forward();
    if (platform::Status ready = s.uiRenderer_.Init(dialect, kFontPath, *s.textures_); !ready) return ready.Forward();
    platform::UiEventSystem& ui = *host.Ui();
    s.inputLink_ = window.ConnectInput(host.Touch(), [&ui](platform::Vec2 p) { return ui.IsOverGui(p); });

    if (o.autopilot) {
        Autopilot::Settings pilot;
        pilot.seed = o.seed;
        pilot.pressPosition = {static_cast<float>(screen.Width()) * 0.5f, static_cast<float>(screen.Height()) * 0.5f};
        s.autopilot_ = Autopilot::Install(world, pilot);
    }

    // The race is followed as 'racer sim' follows it, and the touches are recorded, so that a replay can match it.
    // A scene run on its own has no race to follow.
    if (o.scene.empty()) {
        auto* progression = host.Progression();
        // An explicit level wins, then the saved one, whose index counts from 0 (index 4 is shown
        // as 5), then level 1 for content without a progression.
        s.shownLevel_ = o.level > 0 ? o.level : (progression ? progression->CurrentLevelIndex() + 1 : 1);
        std::string trackError;
        RaceTracker::Settings trackSettings;
        trackSettings.level = s.shownLevel_;
        s.tracker_ = RaceTracker::Start(host, trackSettings, trackError);
        if (!o.recordPath.empty()) s.recorder_ = std::make_unique<platform::InputRecorder>(host.Touch());
    }

    if (o.frames > 0) s.records_.reserve(static_cast<size_t>(o.frames));
    // The clock starts after loading, so the load time does not end up in the first frame's step.
    s.last_ = Clock::now();
    // Only sets a flag: the picture can be read once a frame has been drawn, so Frame takes it
    // just before the swap.
    window.OnKey([&s](int key) {
        if (key == GLFW_KEY_F12) s.snapshotRequested_ = true;
    });
    return session;
}

WindowedSession::~WindowedSession() {
#ifdef RACER_HAS_WEB
    // The destructor's body runs before the members are destroyed, so the request handler is gone
    // before the host whose world it refers to.
    platform::web::PageRequests::Remove(kPlayerPartsRequest);
#endif
}

int WindowedSession::NoCamera() const {
    if (!options_.scene.empty())
        std::fprintf(stderr, "racer play: scene \"%s\" has no Camera, so there is nothing to draw\n",
                     options_.scene.c_str());
    else
        std::fprintf(stderr, "racer play: level %d has no Camera in its scenes, so there is nothing to draw\n",
                     shownLevel_);
    return kExitFailure;
}

bool WindowedSession::Frame() {
    const PlayOptions& o = options_;
    platform::World& world = host_->GetWorld();
    platform::Screen& screen = *host_->GetScreen();
    // Negative values mean unset for both the exit code and the frame limit. With a limit of 3,
    // frames 0, 1 and 2 run and the next call returns false; a limit of 0 runs none.
    if (exitCode_ >= 0 || window_.ShouldClose() || (o.frames >= 0 && frame_ >= o.frames)) return false;
    const auto begin = Clock::now();
    const platform::HeapCounts allocationsBefore = platform::HeapAllocations();
    const uint64_t structureBefore = platform::SceneObject::StructureVersion();
    const uint64_t contactsBefore = host_->Physics().ContactChangeCount();
    window_.PollEvents();
    float dt = kFixedFrameSeconds;
    // Only an open-ended run without a fixed step follows the real clock, capped so that a
    // 2-second pause advances the game by just 0.1. Runs with a frame limit use 1/60 s each frame,
    // so their game time does not depend on the machine's speed.
    if (o.frames < 0 && !o.fixedStep) dt = std::min(0.1f, std::chrono::duration<float>(begin - last_).count());
    last_ = begin;
    world.Frame(dt);
    if (tracker_) tracker_->AfterFrame();
    const auto updated = Clock::now();
    const platform::HeapCounts allocationsAfterUpdate = platform::HeapAllocations();
    // Frames count from 0, so this is the eleventh. Failing here sets the exit code, and the frame
    // is neither recorded nor counted.
    if (!cameraChecked_ && frame_ == kCameraCheckFrame) {
        cameraChecked_ = true;
        if (!platform::FindRenderingCamera(world)) {
            exitCode_ = NoCamera();
            return false;
        }
    }
    const int w = window_.FramebufferWidth(), h = window_.FramebufferHeight();
    int drawCalls = 0;
    int objectsDrawn = 0;
    // A minimised window can have a framebuffer of size zero; skipping the drawing also avoids
    // dividing by a zero height. The game itself has already advanced.
    if (w > 0 && h > 0) {
        platform::CollectRenderScene(world, static_cast<float>(w) / static_cast<float>(h), drawList_, statics_);
        const platform::RenderStats drawn3d = renderer_.Render(drawList_, w, h);
        drawCalls += drawn3d.drawCalls;
        objectsDrawn = static_cast<int>(drawn3d.instances);
        platform::CollectUiScene(world, screen, uiItems_);
        drawCalls += uiRenderer_.Render(uiItems_, w, h);
    }
    const auto drawn = Clock::now();
    // Screenshots are asked for, not part of playing: their allocations stay out of the frame's count.
    const platform::HeapCounts allocationsBeforeShots = platform::HeapAllocations();
    // The last frame of a limited run, for example frame 99 of 100. The picture is read before the
    // swap, because the back buffer's content is undefined afterwards.
    if (w > 0 && h > 0 && frame_ + 1 == o.frames && !o.screenshot.empty())
        screenshotWritten_ = platform::WriteFramebufferPng(o.screenshot, w, h);
    // A request made while the framebuffer has no size stays pending. A failed write is reported,
    // but play goes on.
    if (snapshotRequested_ && w > 0 && h > 0) {
        snapshotRequested_ = false;
        const std::string name = "racer-" + std::to_string(frame_) + ".png";
        if (platform::Status shot = platform::WriteFramebufferPng(name, w, h); shot)
            std::printf("screenshot: %s\n", name.c_str());
        else (void)Report(kCommand, shot.Errors(), std::cerr);
        std::fflush(stdout);
    }
    const platform::HeapCounts afterShots = platform::HeapAllocations();
    window_.SwapBuffers();
    using Ms = std::chrono::duration<double, std::milli>;
    // The first time spans the whole frame, including screenshots and the swap with its possible
    // wait for vsync, so it can exceed the update and draw times added together.
    FrameRecord record{Ms(Clock::now() - begin).count(), Ms(updated - begin).count(), Ms(drawn - updated).count(),
                       drawCalls};
    record.objectsDrawn = objectsDrawn;
    if (platform::HeapCounterInstalled()) {
        const platform::HeapCounts after = platform::HeapAllocations();
        const uint64_t shots = afterShots.game - allocationsBeforeShots.game;
        record.updateAllocations = static_cast<int64_t>(allocationsAfterUpdate.game - allocationsBefore.game);
        // Takes the screenshots' share back out: 60 allocations since the update, 50 of them for a
        // screenshot, leave 10 for drawing.
        record.drawAllocations = static_cast<int64_t>(after.game - allocationsAfterUpdate.game - shots);
        record.driverAllocations = static_cast<int64_t>(after.driver - allocationsBefore.driver);
        record.physicsAllocations = static_cast<int64_t>(after.physics - allocationsBefore.physics);
    }
    record.sceneEvent = platform::SceneObject::StructureVersion() != structureBefore ||
                        host_->Physics().ContactChangeCount() != contactsBefore;
    records_.push_back(record);
    ++frame_;
    return true;
}

int WindowedSession::Finish() {
    const PlayOptions& o = options_;
    if (exitCode_ >= 0) return exitCode_;
    // A run too short to reach the check frame still must not pass a level that draws nothing.
    if (!cameraChecked_ && frame_ > 0 && !platform::FindRenderingCamera(host_->GetWorld())) return NoCamera();
    // Input is cut off before the results are read, so no further touch from the window reaches
    // the game or the recording.
    inputLink_.Dispose();
    if (o.frames > 0) std::printf("frames: %lld\n", static_cast<long long>(frame_));
    if (tracker_) std::printf("%s\n", FormatRaceLine(tracker_->Result()).c_str());
    if (recorder_) {
        platform::InputLog recorded = recorder_->Log();
        // The seed and level go into the log so that 'racer sim --input' can replay the race
        // without giving them as flags. The level is the one shown, also when it came from the
        // saved position.
        recorded.seed = o.seed;
        recorded.level = shownLevel_;
        if (platform::Status saved = platform::SaveInputLog(o.recordPath, recorded); !saved)
            return Report(kCommand, saved.Errors(), std::cerr);
        std::printf("recorded: %s (%lld frames)\n", o.recordPath.c_str(), static_cast<long long>(recorder_->Frames()));
    }
    if (o.stats) PrintStats(records_, window_.RendererName());
    if (!screenshotWritten_) return Report(kCommand, screenshotWritten_.Errors(), std::cerr);
    // The screenshot belongs to the last frame only, so a window closed after 40 of 100 frames has
    // none, and that must not pass as success.
    if (!o.screenshot.empty() && o.frames > 0 && frame_ < o.frames) {
        std::fprintf(stderr, "racer play: the window closed after %lld frames; no screenshot written\n",
                     static_cast<long long>(frame_));
        return kExitFailure;
    }
    return kExitOk;
}

int RunWindowed(const PlayOptions& o, const std::vector<Command>& commands) {
    platform::Result<std::unique_ptr<WindowedSession>> started = WindowedSession::Start(o);
    if (!started.Ok()) {
        // Falls back only when no window is available and neither a screenshot nor a recording was
        // asked for, as the headless races started here produce neither.
        if (started.Code() == platform::ErrorCode::Unavailable && o.screenshot.empty() && o.recordPath.empty())
            return FallBackToSim(o, started.Errors().front().ToString(), commands);
        return Report(kCommand, started.Errors(), std::cerr);
    }
    std::unique_ptr<WindowedSession> session = std::move(started).Value();
#ifdef RACER_HAS_WEB
    // The page calls the frames from its animation frames; this call does not return.
    platform::web::RunInBrowser(std::move(session));
#else
    while (session->Frame()) {}
    return session->Finish();
#endif
}

#else

// Without window support the outcome depends on the command list: headless races if it has them, a
// message if not.
int RunWindowed(const PlayOptions& o, const std::vector<Command>& commands) {
    return FallBackToSim(o, "this build has no window support", commands);
}

#endif

}  // namespace app
