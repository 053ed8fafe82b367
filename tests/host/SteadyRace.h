#pragma once
// The races that steady-frame tests count over, set up as `racer sim` and `racer play --autopilot` run them.
#include <cstdint>
#include <memory>

#include "host/GameHost.h"
#include "platform/core/FindComponents.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/screen/Screen.h"
#include "race/GameManager.h"
#include "race/MainMenuInput.h"
#include "racers/Player.h"
#include "racers/autopilot/Autopilot.h"

namespace steady_race {

/// The options of the windowed game as `racer play` builds them, with nothing saved to disk and nothing sent.
inline GameHost::Options WindowedOptions() {
    GameHost::Options o;
    o.mode = GameHost::Mode::Windowed;
    o.contentDir = RACER_CONTENT_DIR;
    o.settingsInMemory = true;
    o.analyticsUrl = "";
    o.analyticsFlushSeconds = 0;
    return o;
}

/// Installs the autopilot at `skill` (seed 1) and starts the race, as `racer sim` does; null without a player.
inline std::unique_ptr<Autopilot> StartHeadless(GameHost& game, float skill) {
    platform::World& world = game.GetWorld();
    Player* player = platform::FindComponent<Player>(world);
    if (!player) return nullptr;
    std::unique_ptr<Autopilot> autopilot = Autopilot::Install(world, skill, 1);
    if (!platform::FindComponent<MainMenuInput>(world)) player->GetGameManager()->StartGame();
    return autopilot;
}

/// The autopilot of `racer play --autopilot`, pressing at the middle of the window.
inline std::unique_ptr<Autopilot> InstallCentred(GameHost& game) {
    const platform::Screen& screen = *game.GetScreen();
    Autopilot::Settings pilot;
    pilot.pressPosition = {static_cast<float>(screen.Width()) * 0.5f, static_cast<float>(screen.Height()) * 0.5f};
    return Autopilot::Install(game.GetWorld(), pilot);
}

/// Taken before a frame, it tells afterwards whether the frame was one of the race's events (a contact or trigger
/// began or ended, objects came, went or moved in the hierarchy) rather than its steady state.
class EventWatch {
public:
    explicit EventWatch(GameHost& game)
        : game_(game),
          structure_(platform::SceneObject::StructureVersion()),
          contacts_(game.Physics().ContactChangeCount()) {}
    [[nodiscard]] bool Happened() const {
        return platform::SceneObject::StructureVersion() != structure_ ||
               game_.Physics().ContactChangeCount() != contacts_;
    }

private:
    GameHost& game_;
    uint64_t structure_;
    uint64_t contacts_;
};

}  // namespace steady_race
