/*
 * Runs one race to its end in a host, feeding it either a recorded input log or the autopilot,
 * while a RaceTracker watches each frame and builds the result.
 */
#include "host/RaceSimulator.h"

#include <memory>

#include "host/GameHost.h"
#include "host/RaceTracker.h"
#include "platform/input/InputLogPlayer.h"
#include "racers/autopilot/Autopilot.h"

platform::Result<RaceResult> RaceSimulator::Run(GameHost& game, const Settings& settings) {
    platform::World& world = game.GetWorld();
    // A simulated race has no window: nothing it draws is seen.
    if (!game.GetScreen()) game.SetDrawn(false);
    RaceTracker::Settings watch;
    watch.race = settings.race;
    watch.level = settings.level;
    watch.maxRaceSeconds = settings.maxRaceSeconds;
    watch.trace = settings.trace;
    std::string error;
    std::unique_ptr<RaceTracker> tracker = RaceTracker::Start(game, watch, error);
    // A tracker that cannot start ends the run before any frame, with its message as the error.
    if (!tracker) return platform::Fail(platform::ErrorCode::ContentInvalid, "", error);

    std::unique_ptr<Autopilot> autopilot;
    std::unique_ptr<platform::InputLogPlayer> scripted;
    if (settings.inputLog) scripted = std::make_unique<platform::InputLogPlayer>(game.Touch(), *settings.inputLog);
    else autopilot = Autopilot::Install(world, settings.skill, settings.autopilotSeed);
    // Null when a log drives the race.
    tracker->SetAutopilot(autopilot.get());
    tracker->StartUnlessAStartScreenWill();

    const platform::InputLog* log = settings.inputLog;
    // No frame limit here: the loop relies on the tracker, or on the log's end frame, to stop it.
    for (int64_t frame = 0;; ++frame) {
        // A recorded run is replayed with its own frame times and ends where the recording ended.
        world.Frame(log ? log->FrameTimeAt(frame, settings.frameTime) : settings.frameTime);
        if (tracker->AfterFrame()) break;
        // Checked after the frame has run, so endFrame is inclusive: 99 means 100 frames, counted
        // from 0.
        if (log && log->endFrame && frame >= *log->endFrame) break;
    }
    return tracker->Result();
}
