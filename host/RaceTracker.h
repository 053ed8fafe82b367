#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "host/RaceResult.h"

class Autopilot;
class GameHost;
class TraceWriter;

/// Follows one race in a loaded GameHost frame by frame, whoever drives the frames (the headless simulator or the
/// window): collects the race's events, writes the trace and tells when the run is over, so that a window and a
/// replay of its input log stop at the same frame with the same result.
class RaceTracker {
public:
    struct Settings {
        int race = 1;
        int level = 1;
        float maxRaceSeconds = 300;
        /// Per-frame records when set.
        TraceWriter* trace = nullptr;
        /// Its steering target goes into the trace when set.
        const Autopilot* autopilot = nullptr;
    };

    /// Seconds run after the race end, so that the win's 0.5 s delayed stop is part of the run.
    static constexpr double kSettleSeconds = 0.6;

    /// Null with `error` set when the loaded scenes hold no player racer or race state.
    [[nodiscard]] static std::unique_ptr<RaceTracker> Start(GameHost& game, const Settings& settings,
                                                            std::string& error);
    ~RaceTracker();
    RaceTracker(const RaceTracker&) = delete;
    RaceTracker& operator=(const RaceTracker&) = delete;

    /// The autopilot whose steering target the trace shows; null for none.
    void SetAutopilot(const Autopilot* autopilot) { settings_.autopilot = autopilot; }
    /// Starts the race at once when the scenes have no start screen to turn a touch into a start.
    void StartUnlessAStartScreenWill();
    /// Call after every frame: writes its trace line; true once the run is over (the race ended and settled, the time
    /// limit passed, or the racer is gone). Later calls do nothing and stay true.
    bool AfterFrame();
    [[nodiscard]] bool Over() const { return over_; }
    /// The race's figures: frozen when the run was over, else so far.
    [[nodiscard]] RaceResult Result() const;

private:
    struct State;
    RaceTracker(GameHost& game, const Settings& settings);

    GameHost& game_;
    Settings settings_;
    std::unique_ptr<State> state_;
    bool over_ = false;
    RaceResult frozen_;
};
