#include "host/RaceSimulator.h"

#include <chrono>
#include <memory>
#include <vector>

#include "host/GameHost.h"
#include "host/OpponentWatch.h"
#include "host/TraceWriter.h"
#include "platform/core/FindComponents.h"
#include "platform/input/InputLogPlayer.h"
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
    std::vector<std::string> frameEvents;
};

void Watch(ZentroGame::GameManager::GameEventBase* event, platform::rx::CompositeSubscription& subscriptions,
           std::function<void()> onRaise) {
    if (!event) return;
    subscriptions.Add(event->Subscribe([onRaise](const platform::rx::Unit&) { onRaise(); }));
}

TraceFrame Snapshot(const Player& player, const ZentroGame::GameManager& manager, const platform::World& world,
                    const platform::TouchService& touch, const Autopilot* autopilot) {
    TraceFrame f;
    f.frame = world.Time().frameCount;
    f.time = world.Time().time;
    f.state = manager.IsGameStarted() ? "running" : (manager.IsGameEnded() ? "ended" : "idle");
    const PlayerMovement* movement = player.Movement();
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

bool RaceSimulator::Run(GameHost& game, const Settings& settings, RaceResult& result, std::string& error) {
    platform::World& world = game.GetWorld();
    Player* player = platform::FindComponent<Player>(world);
    if (!player) {
        error = "level " + std::to_string(settings.level) + " has no active Player racer";
        return false;
    }
    ZentroGame::GameManager* manager = player->GetGameManager();
    if (!manager) {
        error = "the Player racer of level " + std::to_string(settings.level) + " has no gameManager";
        return false;
    }
    platform::Ref<Player> playerRef(player);

    auto log = std::make_shared<RaceLog>();
    platform::rx::CompositeSubscription subscriptions;
    platform::World* w = &world;
    Watch(manager->OnGameStarted(), subscriptions, [log, w] {
        log->frameEvents.emplace_back("race-started");
        if (log->started) return;
        log->started = true;
        log->startTime = w->Time().time;
    });
    Watch(manager->OnGameWon(), subscriptions, [log] {
        log->frameEvents.emplace_back("won");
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
        if (const platform::SceneObject* cause = e.cause.Get()) name += ":" + cause->Name();
        log->frameEvents.push_back(std::move(name));
        if (IsPickup(e.reaction)) ++log->pickups;
        if (IsObstacleHit(e.reaction)) ++log->hits;
    }));

    OpponentWatch opponent(world, [log](std::string e) { log->frameEvents.push_back(std::move(e)); });

    std::unique_ptr<Autopilot> autopilot;
    std::unique_ptr<platform::InputLogPlayer> scripted;
    if (settings.inputLog) scripted = std::make_unique<platform::InputLogPlayer>(game.Touch(), *settings.inputLog);
    else autopilot = Autopilot::Install(world, settings.skill, settings.autopilotSeed);
    // Without a start screen nothing turns the first touch into a start, so the race starts at once.
    if (!platform::FindComponent<MainMenuInput>(world)) manager->StartGame();

    const auto wallStart = std::chrono::steady_clock::now();
    const double physicsBefore = game.PhysicsSeconds();
    const double timeStart = world.Time().time;
    int64_t frames = 0;
    while (true) {
        world.Frame(settings.frameTime);
        ++frames;
        const double now = world.Time().time;
        if (settings.trace) {
            Player* racer = playerRef.Get();
            if (racer) {
                TraceFrame f = Snapshot(*racer, *manager, world, game.Touch(), autopilot.get());
                f.race = settings.race;
                f.ai = opponent.Snapshot();
                f.events = std::move(log->frameEvents);
                settings.trace->Write(f);
            }
        }
        log->frameEvents.clear();
        if (log->ended && now - log->endTime >= kSettleSeconds - 1e-9) break;
        if (!log->ended && now - (log->started ? log->startTime : timeStart) >= settings.maxRaceSeconds) break;
        if (!playerRef) break;
    }
    autopilot.reset();
    scripted.reset();
    subscriptions.Dispose();

    result = RaceResult{};
    result.race = settings.race;
    result.level = settings.level;
    result.outcome = log->won ? RaceOutcome::Won : (log->lost ? RaceOutcome::Lost : RaceOutcome::Timeout);
    const double end = log->ended ? log->endTime : world.Time().time;
    result.raceSeconds = log->started ? end - log->startTime : 0;
    result.pickups = log->pickups;
    result.hits = log->hits;
    result.frames = frames;
    result.simulatedSeconds = world.Time().time - timeStart;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.physicsSeconds = game.PhysicsSeconds() - physicsBefore;
    result.opponent = opponent.OpponentName();
    result.first = opponent.First();
    result.lostAtLine = result.outcome == RaceOutcome::Lost && opponent.LostAtLine();
    return true;
}
