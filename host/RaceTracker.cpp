/*
 * Collects what the game manager, the player and the opponent watch report in one shared log, and
 * turns it into trace lines and a final result. Event handlers only write to the log; AfterFrame,
 * called once per frame, empties the frame's events into the trace and then decides whether the
 * run is over. Until then Result computes its figures from the live state, afterwards it returns a
 * frozen copy. Start must have found a player with a game manager before the constructor runs,
 * because the constructor uses both unchecked.
 */
#include "host/RaceTracker.h"

#include <functional>
#include <optional>
#include <vector>

#include "host/GameHost.h"
#include "host/OpponentWatch.h"
#include "host/TraceWriter.h"
#include "platform/core/FindComponents.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reactive/Subscription.h"
#include "race/GameManager.h"
#include "race/MainMenuInput.h"
#include "racers/Player.h"
#include "racers/PlayerMovement.h"
#include "racers/autopilot/Autopilot.h"

namespace {

/// What the race's events told so far.
struct RaceLog {
    bool started = false;
    bool ended = false;
    bool won = false;
    bool lost = false;
    double startTime = 0;
    double endTime = 0;
    int pickups = 0;
    int hits = 0;
    // Event names since the last AfterFrame, which clears them even without a trace, so the list
    // does not grow over the race.
    std::vector<std::string> frameEvents;
};

void Watch(ZentroGame::GameManager::GameEventBase* event, platform::rx::CompositeSubscription& subscriptions,
           std::function<void()> onRaise) {
    // An event the manager does not have is skipped; the race is still followed, only without what
    // that event would have told.
    if (!event) return;
    subscriptions.Add(event->Subscribe([onRaise](const platform::rx::Unit&) { onRaise(); }));
}

TraceFrame Snapshot(const Player& player, const ZentroGame::GameManager& manager, const platform::World& world,
                    const platform::TouchService& touch, const Autopilot* autopilot) {
    TraceFrame f;
    f.frame = world.Time().frameCount;
    f.time = world.Time().time;
    // The started state is asked first, so it wins should the manager report both; neither gives
    // "idle".
    f.state = manager.IsGameStarted() ? "running" : (manager.IsGameEnded() ? "ended" : "idle");
    const PlayerMovement* movement = player.Movement();
    // A player without a movement component is recorded as on foot.
    f.mode = movement && movement->IsCarCompleted() ? "driving" : "foot";
    f.position = player.Owner().Position();
    if (const platform::Rigidbody* body = player.Body()) f.velocity = body->Velocity();
    f.carBody = player.CurrentCarBody() != nullptr;
    f.tires = player.IsHaveTires();
    f.paramotor = player.IsHaveParamotor();
    f.saw = player.IsHaveSaw();
    f.drag = touch.GetScreenDelta();
    if (autopilot) {
        f.hasTarget = true;
        f.targetX = autopilot->TargetX();
    }
    return f;
}

}  // namespace

struct RaceTracker::State {
    platform::Ref<Player> playerRef;
    ZentroGame::GameManager* manager = nullptr;
    // Shared with the event handlers, each of which holds its own pointer, so the log lives as
    // long as the last handler that writes to it.
    std::shared_ptr<RaceLog> log = std::make_shared<RaceLog>();
    platform::rx::CompositeSubscription subscriptions;
    /// Made after the race's own subscriptions, so that events keep their order within a frame.
    std::optional<OpponentWatch> opponent;
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    double physicsBefore = 0;
    double timeStart = 0;
    int64_t frames = 0;
};

// Checks everything the constructor relies on, which then repeats the same lookup; a caller gets
// either a working tracker or null with the reason.
std::unique_ptr<RaceTracker> RaceTracker::Start(GameHost& game, const Settings& settings, std::string& error) {
    Player* player = platform::FindComponent<Player>(game.GetWorld());
    if (!player) {
        error = "level " + std::to_string(settings.level) + " has no active Player racer";
        return nullptr;
    }
    if (!player->GetGameManager()) {
        error = "the Player racer of level " + std::to_string(settings.level) + " has no gameManager";
        return nullptr;
    }
    return std::unique_ptr<RaceTracker>(new RaceTracker(game, settings));
}

RaceTracker::RaceTracker(GameHost& game, const Settings& settings) : game_(game), settings_(settings) {
    platform::World& world = game.GetWorld();
    Player* player = platform::FindComponent<Player>(world);
    ZentroGame::GameManager* manager = player->GetGameManager();
    state_ = std::make_unique<State>();
    state_->playerRef = platform::Ref<Player>(player);
    state_->manager = manager;
    auto log = state_->log;
    platform::rx::CompositeSubscription& subscriptions = state_->subscriptions;
    platform::World* w = &world;
    Watch(manager->OnGameStarted(), subscriptions, [log, w] {
        log->frameEvents.emplace_back("race-started");
        // A repeated start is listed among the frame's events but keeps the first start time, from
        // which race time and time limit are measured.
        if (log->started) return;
        log->started = true;
        log->startTime = w->Time().time;
    });
    Watch(manager->OnGameWon(), subscriptions, [log] {
        log->frameEvents.emplace_back("won");
        // A win or loss counts only while the end is not yet logged, so it has to be raised before
        // the end event. One that comes later shows up in the trace without changing the outcome.
        if (!log->ended) log->won = true;
    });
    Watch(manager->OnGameLost(), subscriptions, [log] {
        log->frameEvents.emplace_back("lost");
        if (!log->ended) log->lost = true;
    });
    Watch(manager->OnGameEnded(), subscriptions, [log, w] {
        log->frameEvents.emplace_back("race-ended");
        if (log->ended) return;
        log->ended = true;
        log->endTime = w->Time().time;
    });
    subscriptions.Add(player->Reactions().Subscribe([log](const PlayerReactionEvent& e) {
        std::string name(PlayerReactionName(e.reaction));
        // The cause may no longer exist when the reaction arrives; the event then carries the
        // reaction's name alone, without the ":" part.
        if (const platform::SceneObject* cause = e.cause.Get()) name += ":" + cause->Name();
        log->frameEvents.push_back(std::move(name));
        if (IsPickup(e.reaction)) ++log->pickups;
        if (IsObstacleHit(e.reaction)) ++log->hits;
    }));
    state_->opponent.emplace(world, [log](std::string e) { log->frameEvents.push_back(std::move(e)); });
    // Baselines for Result, which subtracts them, so time the host spent before this tracker was
    // made is not charged to the race.
    state_->physicsBefore = game.PhysicsSeconds();
    state_->timeStart = world.Time().time;
}

RaceTracker::~RaceTracker() = default;

void RaceTracker::StartUnlessAStartScreenWill() {
    if (!platform::FindComponent<MainMenuInput>(game_.GetWorld())) state_->manager->StartGame();
}

bool RaceTracker::AfterFrame() {
    if (over_) return true;
    State& s = *state_;
    platform::World& world = game_.GetWorld();
    ++s.frames;
    const double now = world.Time().time;
    if (settings_.trace) {
        if (Player* racer = s.playerRef.Get()) {
            TraceFrame f = Snapshot(*racer, *s.manager, world, game_.Touch(), settings_.autopilot);
            f.race = settings_.race;
            f.ai = s.opponent->Snapshot();
            // The names are moved out, not copied; the clear below then empties the list for the
            // next frame, also when no trace line was written.
            f.events = std::move(s.log->frameEvents);
            settings_.trace->Write(f);
        }
    }
    s.log->frameEvents.clear();
    const RaceLog& log = *s.log;
    // Three ways to finish. A race that ended at 20.0 s runs on to 20.6 s, where 1e-9 absorbs
    // rounding in the summed frame times. One still open stops at the limit, counted from its
    // start or, if it never started, from the tracker's: started at 5 s with a limit of 300, it
    // stops at 305 s. The limit no longer applies after the end, so settling is not cut short. A
    // vanished racer stops the run at once.
    if ((log.ended && now - log.endTime >= kSettleSeconds - 1e-9) ||
        (!log.ended && now - (log.started ? log.startTime : s.timeStart) >= settings_.maxRaceSeconds) || !s.playerRef) {
        // Has to come before over_ is set: with the flag up, Result would return frozen_ itself,
        // which still holds its defaults.
        frozen_ = Result();
        over_ = true;
        s.subscriptions.Dispose();
    }
    return over_;
}

RaceResult RaceTracker::Result() const {
    if (over_) return frozen_;
    const State& s = *state_;
    const RaceLog& log = *s.log;
    const platform::World& world = game_.GetWorld();
    RaceResult result;
    result.race = settings_.race;
    result.level = settings_.level;
    // With neither flag set the outcome is Timeout, which also covers a race still running and a
    // racer that vanished before a decision. A win takes precedence should both be set.
    result.outcome = log.won ? RaceOutcome::Won : (log.lost ? RaceOutcome::Lost : RaceOutcome::Timeout);
    const double end = log.ended ? log.endTime : world.Time().time;
    // Measured to the end event, without the settling time; a race that never started gives 0.
    result.raceSeconds = log.started ? end - log.startTime : 0;
    result.pickups = log.pickups;
    result.hits = log.hits;
    result.frames = s.frames;
    // Counts from the tracker's creation, so it includes the wait before the start and the
    // settling after the end, unlike raceSeconds.
    result.simulatedSeconds = world.Time().time - s.timeStart;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.wallStart).count();
    result.physicsSeconds = game_.PhysicsSeconds() - s.physicsBefore;
    result.opponent = s.opponent->OpponentName();
    result.first = s.opponent->First();
    result.lostAtLine = result.outcome == RaceOutcome::Lost && s.opponent->LostAtLine();
    return result;
}
