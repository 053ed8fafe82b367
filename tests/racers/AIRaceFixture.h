/*
 * Turns a short description of a race into a running game that a test can step frame by frame. The
 * test fills a RaceSetup, and the AIRaceScene constructor writes it out as JSON scene text, loads
 * it next to the main scene and looks up the racers. After that the test calls StartRace and then
 * Run or RunUntil. Meanwhile subscriptions copy the AI's reactions and distance-band crossings
 * into two lists that the test can read at any point. The racer pointers lead into scenes held by
 * the fixture's own game host, so they must not outlive it.
 */
#pragma once
// A purpose-made race with both crews: the shipped main scene, a small straight track, the shipped player and AI
// racer templates and pickups and obstacles placed by the test, run through the real physics, input and frame
// loop at 60 frames per second. The tuning asset is the code's defaults plus the fields a test gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/GameHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/FindComponents.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reactive/Subscription.h"
#include "platform/spline/SplineFollower.h"
#include "race/GameConfigs.h"
#include "race/GameManager.h"
#include "racers/AIMovement.h"
#include "racers/AIPlayer.h"
#include "racers/Player.h"
#include "racers/PlayerMovement.h"
#include "tests/racers/RaceSceneFixture.h"

namespace ai_test {

using race_test::Placement;

/// Where the two racers start and how the race is tuned.
struct RaceSetup {
    std::vector<Placement> items;
    // Each x serves both as the object's position and as the follower's sideways offset. Both
    // racers default to the same spot, so a test that wants them apart has to move one.
    float playerX = 0;
    float playerZ = 0;
    float aiX = 0;
    float aiZ = 0;
    float finishZ = -1;  ///< no finish line when not positive
    /// GameConfigs fields over the code's defaults, e.g. {{"aiMaxDistanceToPlayer", 1000}}.
    nlohmann::json configs = nlohmann::json::object();
    /// The AI's identity list; the template's when null.
    nlohmann::json properties = nullptr;
    uint64_t seed = 1;
    /// The AI racer before the player in the scene file, so that it wakes first.
    bool aiListedFirst = false;
};

/// A test setup in which the distance band never fires: for the pickup tests.
inline nlohmann::json NoBand() { return {{"aiMaxDistanceToPlayer", 10000}, {"aiMinDistanceToPlayer", 10000}}; }

// Holds the game host and the view of it that tests use. It cannot be copied, because the
// subscriptions capture this object and would go on filling the lists of the original.
class AIRaceScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Loads in a fixed order: tuning asset, main scene, test track, and only then the component
    // lookups. Problems are recorded with ADD_FAILURE, since a constructor cannot use fatal
    // assertions. An early return leaves the remaining pointers null, which is why tests assert on
    // them first.
    explicit AIRaceScene(const RaceSetup& setup) : game_(Options(setup.seed)) {
        platform::content::ContentErrors errors;
        const nlohmann::json configsFile = {{"format", 1}, {"type", "GameConfigs"}, {"fields", setup.configs}};
        // Loaded ahead of both scenes so that the tuning is in place when the racers come to life.
        // The cast gives null if the load failed or produced another type.
        configs = dynamic_cast<GameAssets::Scripts::GameConfigs*>(
            game_.Loader().LoadAssetFromText("race/GameConfigs", configsFile.dump(), errors));
        if (!game_.Loader().LoadScene("Game", 0, errors)) ADD_FAILURE() << "main scene did not load";
        auto prepared = game_.Loader().PrepareSceneFromText("TestTrack", SceneText(setup).dump(), errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        // Without a prepared track there are no racers to look for. The reasons have already been
        // reported by the loop above.
        if (!prepared) return;
        game_.Loader().Commit(std::move(prepared), 1);
        player = platform::FindComponent<Player>(World());
        ai = platform::FindComponent<AIPlayer>(World());
        // Everything below dereferences both racers, so one missing racer ends the setup here.
        if (!player || !ai) {
            ADD_FAILURE() << "the test track lacks a racer";
            return;
        }
        aiMovement = ai->Movement();
        manager = player->GetGameManager();
        // Subscribing happens after the commit and before StartRace, so the list covers the race
        // from its first frame but nothing published while the scene was waking.
        subscriptions_.Add(
            ai->Reactions().Subscribe([this](const AIReactionEvent& e) { reactions.push_back(e.reaction); }));
        // Band crossings go into a list of their own so that tests can compare the exact sequence
        // of reactions without them.
        subscriptions_.Add(
            aiMovement->BandCrossings().Subscribe([this](const AIReactionEvent& e) { band.push_back(e.reaction); }));
    }
    // The callbacks push into this object's lists, so they are cut off before any member is
    // destroyed.
    ~AIRaceScene() { subscriptions_.Dispose(); }
    AIRaceScene(const AIRaceScene&) = delete;
    AIRaceScene& operator=(const AIRaceScene&) = delete;

    [[nodiscard]] GameHost& Game() { return game_; }
    [[nodiscard]] platform::World& World() { return game_.GetWorld(); }
    [[nodiscard]] platform::Rigidbody& AiBody() const { return *ai->Body(); }
    [[nodiscard]] platform::SplineFollower& AiFollower() const { return *aiMovement->TrackFollower(); }
    [[nodiscard]] float AiZ() const { return ai->Owner().Position().z; }
    [[nodiscard]] float PlayerZ() const { return player->Owner().Position().z; }
    // Searches by exact object name, not by path, scene by scene and parents before children. The
    // first match wins if several objects share a name, and null means none was found.
    [[nodiscard]] platform::SceneObject* Find(const std::string& name) const {
        for (platform::Scene* scene : game_.GetWorld().Scenes())
            for (const auto& root : scene->RootObjects())
                if (auto* found = FindIn(*root, name)) return found;
        return nullptr;
    }
    /// Every object of the loaded scenes with that name.
    [[nodiscard]] std::vector<platform::SceneObject*> FindAll(const std::string& name) const {
        std::vector<platform::SceneObject*> out;
        for (platform::Scene* scene : game_.GetWorld().Scenes())
            for (const auto& root : scene->RootObjects()) CollectIn(*root, name, out);
        return out;
    }

    /// The first finger-down on the start screen starts the race; the AI's first step runs in the same frame,
    /// before any body has moved.
    void StartRace() {
        // The finger is not lifted here, so it is still down when StartRace returns.
        game_.Touch().PressFinger(0, {360, 640});
        Frame();
    }
    void Frame() { World().Frame(kFrame); }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame count. Without it a quotient just under a
        // whole number, such as 59.99 for one second, would lose a frame.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) Frame();
    }
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last frame so that a late success still counts.
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // These pointers do not own anything. They stay null until the constructor has found the
    // objects.
    Player* player = nullptr;
    AIPlayer* ai = nullptr;
    AIMovement* aiMovement = nullptr;
    ZentroGame::GameManager* manager = nullptr;
    GameAssets::Scripts::GameConfigs* configs = nullptr;
    std::vector<AIReaction> reactions;
    std::vector<AIReaction> band;

private:
    static GameHost::Options Options(uint64_t seed) {
        GameHost::Options o;
        o.contentDir = RACER_CONTENT_DIR;
        o.seed = seed;
        return o;
    }
    // Tests the object itself before going down into its children, and stops at the first match.
    static platform::SceneObject* FindIn(platform::SceneObject& object, const std::string& name) {
        if (object.Name() == name) return &object;
        for (const auto& child : object.Children())
            if (auto* found = FindIn(*child, name)) return found;
        return nullptr;
    }
    // Visits in the same order as FindIn but goes on below a match, so objects of the same name
    // nested in one another are all collected.
    static void CollectIn(platform::SceneObject& object, const std::string& name,
                          std::vector<platform::SceneObject*>& out) {
        if (object.Name() == name) out.push_back(&object);
        for (const auto& child : object.Children()) CollectIn(*child, name, out);
    }
    static nlohmann::json SceneText(const RaceSetup& s) {
        using nlohmann::json;
        json objects = json::array();
        // The box is centred half a unit below zero with a height of 1, so its top lies at y 0,
        // where racers and items are placed. Along the track it spans 200 - 250 = -50 to 200 + 250
        // = 450, so a test must finish before z 450 to stay on the ground.
        objects.push_back({{"name", "Ground"},
                           {"position", {0, -0.5, 200}},
                           {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {60, 1, 500}}}}}}}});
        json points = json::array();
        // Two points make a straight line along x 0. It begins behind the start, at -10, and runs
        // on past the end of the ground.
        for (float z : {-10.0f, 1000.0f})
            points.push_back({{"position", {0, 0, z}}, {"tangent", {0, 0, z}}, {"tangent2", {0, 0, z}}});
        objects.push_back(
            {{"id", "track"},
             {"name", "Track"},
             {"components", {{{"type", "SplinePath"}, {"fields", {{"type", "Linear"}, {"points", points}}}}}}});
        for (const Placement& p : s.items)
            objects.push_back({{"name", p.name}, {"template", p.templatePath}, {"position", {p.x, 0, p.z}}});
        // The default of -1 leaves the finish out. The trigger is 30 wide, so it reaches from x
        // -15 to 15 and also covers a racer in the lane at -12. Its centre at y 2 and height of 4
        // let it stand on the ground.
        if (s.finishZ > 0)
            objects.push_back(
                {{"name", "FinishLine"},
                 {"position", {0, 0, s.finishZ}},
                 {"components",
                  {{{"type", "BoxCollider"},
                    {"fields", {{"isTrigger", true}, {"size", {30, 4, 1}}, {"center", {0, 2, 0}}}}},
                   {{"type", "Finish"}, {"fields", {{"gameManager", {{"asset", "race/GameManager"}}}}}}}}});
        // The follower places its racer from this offset, so it must match the entry's x position.
        // Otherwise the racer would be moved to another lane once the follower runs.
        auto follower = [](float x) {
            return json{
                {"fields",
                 {{"spline", {{"object", "track"}}}, {"motion", {{"offset", {x, 0}}, {"applyRotation", false}}}}}};
        };
        const json playerEntry = {{"id", "player"},
                                  {"template", "templates/racers/PlayerRacer"},
                                  {"position", {s.playerX, 0, s.playerZ}},
                                  {"overrides", {{"follower", follower(s.playerX)}}}};
        json aiOverrides = {{"follower", follower(s.aiX)}};
        // Written only when a list was given. An empty array is not null and goes through, which
        // lets a test ask for no identities at all.
        if (!s.properties.is_null()) aiOverrides["aiPlayer"] = {{"fields", {{"properties", s.properties}}}};
        const json aiEntry = {{"id", "ai"},
                              {"template", "templates/racers/AIRacer"},
                              {"position", {s.aiX, 0, s.aiZ}},
                              {"overrides", aiOverrides}};
        // The two lines test the same flag with the choices swapped, so each racer is added
        // exactly once in either order.
        objects.push_back(s.aiListedFirst ? aiEntry : playerEntry);
        objects.push_back(s.aiListedFirst ? playerEntry : aiEntry);
        return {{"format", 1}, {"name", "TestTrack"}, {"objects", objects}};
    }

    // Declared before the subscriptions so that the game is destroyed after them.
    GameHost game_;
    platform::rx::CompositeSubscription subscriptions_;
};

}  // namespace ai_test
