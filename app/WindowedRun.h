#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/PlayOptions.h"
#include "platform/core/Result.h"

#ifdef RACER_HAS_WINDOW
#include <chrono>
#include <vector>

#include "app/FrameStats.h"
#include "host/GameHost.h"
#include "host/RaceTracker.h"
#include "platform/input/InputRecorder.h"
#include "platform/reactive/Subscription.h"
#include "platform/render/DrawList.h"
#include "platform/render/StaticScenery.h"
#include "platform/ui/UiScene.h"
#include "platform/window/GlRenderer.h"
#include "platform/window/GlTextureCache.h"
#include "platform/window/GlUiRenderer.h"
#include "platform/window/GlfwWindow.h"
#include "racers/autopilot/Autopilot.h"
#ifdef RACER_HAS_WEB
#include "platform/window/web/PageProbe.h"
#endif
#endif

namespace app {

/// Opens the window and plays the level on a windowed GameHost until the window closes or the frame count is
/// reached; without a usable display (and no screenshot asked for) it runs headless races instead. Returns the
/// command's exit code; a level whose scenes have no Camera is an error. In the browser the page drives the
/// frames and this returns only when the window cannot be opened. The headless races are the `sim` of `commands`.
[[nodiscard]] int RunWindowed(const PlayOptions& options, const std::vector<Command>& commands);

/// Runs headless races (the `sim` of `commands`) instead of the window, handing on the options that make sense
/// without one; says so and does nothing when `commands` have no `sim`.
[[nodiscard]] int FallBackToSim(const PlayOptions& options, const std::string& reason,
                                const std::vector<Command>& commands);

#ifdef RACER_HAS_WINDOW

/// One windowed run, frame by frame, so that a desktop loop and the browser's animation frames drive the same code.
/// Lives on the heap: the browser unwinds the stack of whoever started it. Keeps its own copy of the options.
class WindowedSession {
public:
    /// Opens the window, loads the level and makes the renderers; a window that cannot open fails Unavailable.
    [[nodiscard]] static platform::Result<std::unique_ptr<WindowedSession>> Start(const PlayOptions& options);
    /// Runs one frame (input, game, draw, swap); false once the run is over: window closed, frame count reached,
    /// or an error that Finish reports.
    [[nodiscard]] bool Frame();
    /// Prints the frame count and statistics asked for and returns the command's exit code; call it once.
    [[nodiscard]] int Finish();

    /// In the browser also withdraws the page's "player.parts" request (see PlayerPartsReport).
    ~WindowedSession();
    WindowedSession(const WindowedSession&) = delete;
    WindowedSession& operator=(const WindowedSession&) = delete;

private:
    using Clock = std::chrono::steady_clock;

    explicit WindowedSession(const PlayOptions& options) : options_(options) {}
    [[nodiscard]] int NoCamera() const;

    const PlayOptions options_;
    // The window and its GL context outlive the host; the renderers, made after the host, go before both.
    platform::GlfwWindow window_;
    std::unique_ptr<GameHost> host_;
#ifdef RACER_HAS_WEB
    std::unique_ptr<platform::web::PageProbe> pageProbe_;
#endif
    platform::rx::ScopedSubscription screenLink_;
    std::unique_ptr<platform::GlTextureCache> textures_;
    platform::GlRenderer renderer_;
    platform::GlUiRenderer uiRenderer_;
    // Kept from frame to frame so that collecting them stops allocating once they are big enough.
    platform::DrawList drawList_;
    // The scenery that never moves, merged again after each scene load.
    platform::StaticScenery statics_;
    platform::rx::ScopedSubscription sceneLoadLink_;
    std::vector<platform::UiDrawItem> uiItems_;
    platform::rx::ScopedSubscription inputLink_;
    std::unique_ptr<Autopilot> autopilot_;
    int shownLevel_ = 1;  ///< the level on screen: the one asked for, else the saved position that was loaded
    std::unique_ptr<RaceTracker> tracker_;
    std::unique_ptr<platform::InputRecorder> recorder_;
    std::vector<FrameRecord> records_;
    Clock::time_point last_;
    int64_t frame_ = 0;
    bool cameraChecked_ = false;
    platform::Status screenshotWritten_;
    bool snapshotRequested_ = false;
    int exitCode_ = -1;  ///< set when a frame ends the run with an error
};

#endif

}  // namespace app
