// The cost of one headless race frame on Level1 and on a copy of it ten times as long (the pickups and obstacles
// repeated every 440 m, the ground, the track and the finish moved out to match). The frames measured are the same
// stretch of the race in both, so a cost that follows what is near the racer gives the same time per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "host/GameHost.h"
#include "platform/core/FindComponents.h"
#include "race/GameManager.h"
#include "race/MainMenuInput.h"
#include "racers/Player.h"
#include "racers/autopilot/Autopilot.h"

namespace {

namespace fs = std::filesystem;

constexpr float kLevel1Length = 440.0f;

/// A content folder like the shipped one whose Level1 is `times` times as long; made once per process.
std::string LongContent(int times) {
    const fs::path dir = fs::temp_directory_path() / ("racer-long-level-" + std::to_string(times));
    fs::remove_all(dir);
    fs::copy(RACER_CONTENT_DIR, dir, fs::copy_options::recursive);
    const fs::path scene = dir / "scenes" / "Level1.scene.json";
    nlohmann::json level;
    std::ifstream(scene) >> level;
    const float extra = kLevel1Length * static_cast<float>(times - 1);
    for (auto& child : level["objects"][0]["children"]) {
        const std::string name = child.value("name", "");
        if (name == "Ground") {
            auto& collider = child["components"][0]["fields"]["size"];
            auto& mesh = child["components"][1]["fields"]["size"];
            const float length = collider[2].get<float>() + extra;
            collider[2] = length;
            mesh[2] = length;
            child["position"][2] = child["position"][2].get<float>() + extra / 2;
        } else if (name == "Track") {
            for (auto& point : child["components"][0]["fields"]["points"])
                if (point["position"][2].get<float>() > kLevel1Length / 2)
                    for (const char* key : {"position", "tangent", "tangent2"})
                        point[key][2] = point[key][2].get<float>() + extra;
        } else if (name == "FinishLine") {
            child["position"][2] = child["position"][2].get<float>() + extra;
        } else if (name == "Pickups and obstacles") {
            nlohmann::json repeated = nlohmann::json::array();
            for (int k = 0; k < times; ++k)
                for (nlohmann::json item : child["children"]) {
                    if (item.contains("id")) {
                        if (k > 0) continue;  // referenced by id elsewhere: once
                    } else if (k > 0) {
                        item["name"] = item.value("name", "Item") + "-" + std::to_string(k);
                    }
                    item["position"][2] = item["position"][2].get<float>() + kLevel1Length * static_cast<float>(k);
                    repeated.push_back(item);
                }
            child["children"] = repeated;
        }
    }
    std::ofstream(scene) << level.dump(1);
    return dir.string();
}

/// arg 0: how many times Level1's length. One iteration is one frame of the race, from frame 120 to frame 1020.
void BM_RaceFrame(benchmark::State& state) {
    const int times = static_cast<int>(state.range(0));
    GameHost::Options o;
    o.contentDir = times == 1 ? std::string(RACER_CONTENT_DIR) : LongContent(times);
    o.drawn = false;  // as in `racer sim`
    GameHost game(o);
    if (!game.LoadLevel(1).Ok()) {
        state.SkipWithError("the level does not load");
        return;
    }
    platform::World& world = game.GetWorld();
    Player* player = platform::FindComponent<Player>(world);
    if (!player) {
        state.SkipWithError("no player");
        return;
    }
    std::unique_ptr<Autopilot> autopilot = Autopilot::Install(world, 1.0f, 1);
    if (!platform::FindComponent<MainMenuInput>(world)) player->GetGameManager()->StartGame();
    for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.counters["objects_z"] = player->Owner().Position().z;
}
BENCHMARK(BM_RaceFrame)->Arg(1)->Arg(10)->Iterations(900)->Repetitions(5)->Unit(benchmark::kMicrosecond);

/// arg 0: how many times Level1's length. One iteration builds a host, loads the level and runs its first step,
/// which puts every collider into the physics world; the host is torn down outside the timing.
void BM_LoadLevel(benchmark::State& state) {
    const int times = static_cast<int>(state.range(0));
    GameHost::Options o;
    o.contentDir = times == 1 ? std::string(RACER_CONTENT_DIR) : LongContent(times);
    o.drawn = false;
    for (auto _ : state) {
        auto game = std::make_unique<GameHost>(o);
        if (!game->LoadLevel(1).Ok()) {
            state.SkipWithError("the level does not load");
            return;
        }
        game->GetWorld().Frame(game->GetWorld().Time().fixedDeltaTime);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLevel)->Arg(1)->Arg(10)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
