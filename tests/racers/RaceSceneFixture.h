/*
 * Builds a complete game around a generated track and lets a test drive it frame by frame. The
 * constructor loads the main scene, turns the placements into scene JSON, adds that scene beside
 * the first and then looks up the player, so the track must be committed before the lookup. From
 * then on reactions are recorded as they happen, and time passes only through the frame-running
 * methods. StartRace() comes before Drag(), which moves the finger that StartRace() put down.
 */
#pragma once
// A purpose-made race for the racer tests: the shipped main scene (start screen, tire pool) and a small straight
// track built from the shipped templates: the player racer, pickups and obstacles placed by the test, run through
// the real physics, input and frame loop at 60 frames per second.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/events/GameEventBase.h"
#include "host/GameHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/FindComponents.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reactive/Subscription.h"
#include "platform/spline/SplineFollower.h"
#include "race/GameConfigs.h"
#include "race/GameManager.h"
#include "racers/Player.h"
#include "racers/PlayerMovement.h"

namespace race_test {

/// One template instance on the test track.
struct Placement {
    // Tests look items up by this name, so it should be unique: Find() returns the first match.
    std::string name;
    std::string templatePath;  ///< e.g. "templates/vehicle/TirePickup"
    float x = 0;
    float z = 0;
};

inline constexpr const char* kTire = "templates/vehicle/TirePickup";
inline constexpr const char* kCarBody = "templates/vehicle/CarBody";
inline constexpr const char* kParamotor = "templates/vehicle/Paramotor";
inline constexpr const char* kSaw = "templates/vehicle/Saw";
inline constexpr const char* kCone = "templates/vehicle/ObstacleCone";

// Owns one whole game, so a test can build several races without them sharing objects through the
// fixture.
class RaceScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // A finishZ of zero or less leaves the finish line out. Setup problems are reported as test
    // failures but do not throw, and an early return leaves the pointers below null.
    explicit RaceScene(const std::vector<Placement>& items, float finishZ = -1) : game_(Options()) {
        platform::content::ContentErrors mainErrors;
        if (!game_.Loader().LoadScene("Game", 0, mainErrors))
            for (const auto& e : mainErrors) ADD_FAILURE() << e.ToString();
        platform::content::ContentErrors errors;
        auto prepared = game_.Loader().PrepareSceneFromText("TestTrack", SceneText(items, finishZ).dump(), errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        if (!prepared) return;
        game_.Loader().Commit(std::move(prepared), 1);
        player = platform::FindComponent<Player>(World());
        if (!player) {
            ADD_FAILURE() << "no Player in the test track";
            return;
        }
        movement = player->Movement();
        manager = player->GetGameManager();
        configs = game_.Loader().LoadAsset<GameAssets::Scripts::GameConfigs>("race/GameConfigs", errors);
        // Subscribed before the test can run a frame, so the list starts with the first reaction
        // of the race. The callback holds this object's address, which is why copying is disabled
        // below.
        reactionSubscription_ =
            player->Reactions().Subscribe([this](const PlayerReactionEvent& e) { reactions.push_back(e.reaction); });
    }
    RaceScene(const RaceScene&) = delete;
    RaceScene& operator=(const RaceScene&) = delete;

    [[nodiscard]] platform::World& World() { return game_.GetWorld(); }
    [[nodiscard]] platform::TouchService& Touch() { return game_.Touch(); }
    [[nodiscard]] platform::Rigidbody& Body() const { return *player->Body(); }
    [[nodiscard]] platform::SplineFollower& Follower() const { return *movement->TrackFollower(); }
    // Also finds inactive objects and those moved under another parent, so a pickup can be checked
    // after it was hidden or mounted on the car.
    [[nodiscard]] platform::SceneObject* Find(const std::string& name) const {
        for (platform::Scene* scene : game_.GetWorld().Scenes())
            for (const auto& root : scene->RootObjects())
                if (auto* found = FindIn(*root, name)) return found;
        return nullptr;
    }

    /// The first finger-down on the start screen starts the race; the finger stays down for dragging.
    void StartRace() {
        Touch().PressFinger(0, finger_);
        Frame();
    }
    /// Moves the held finger by `delta` pixels and runs one frame.
    void Drag(platform::Vec2 delta) {
        finger_ = finger_ + delta;
        Touch().MoveFinger(0, finger_);
        Frame();
    }
    void Frame() { World().Frame(kFrame); }
    void Run(float seconds) {
        // Rounds to the nearest frame, so that float error in the division cannot drop one: 0.6 s
        // gives 36 frames.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) Frame();
    }
    /// Runs frames until `done` holds; false when it still does not after `maxSeconds`.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        // The condition is tested before each frame, so one that already holds costs no time, and
        // once more after the last. A limit of 5 s allows about 300 frames.
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    [[nodiscard]] float Z() const { return player->Owner().Position().z; }

    // These point into the game held by game_ and are not owned here. They stay null if the setup
    // failed.
    Player* player = nullptr;
    PlayerMovement* movement = nullptr;
    ZentroGame::GameManager* manager = nullptr;
    GameAssets::Scripts::GameConfigs* configs = nullptr;
    std::vector<PlayerReaction> reactions;

private:
    static GameHost::Options Options() {
        GameHost::Options o;
        o.contentDir = RACER_CONTENT_DIR;
        return o;
    }
    static platform::SceneObject* FindIn(platform::SceneObject& object, const std::string& name) {
        if (object.Name() == name) return &object;
        for (const auto& child : object.Children())
            if (auto* found = FindIn(*child, name)) return found;
        return nullptr;
    }
    static nlohmann::json SceneText(const std::vector<Placement>& items, float finishZ) {
        using nlohmann::json;
        json objects = json::array();
        // The box is 1 high and centred at -0.5, which puts its top at y 0, where the items are
        // placed. It reaches from z -50 to 450.
        objects.push_back({{"name", "Ground"},
                           {"position", {0, -0.5, 200}},
                           {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {60, 1, 500}}}}}}}});
        json points = json::array();
        // Two points and a linear type make a straight line along z at x 0, so the racer's z is
        // also its progress. The tangents sit on the points themselves and add no bend.
        for (float z : {-10.0f, 1000.0f})
            points.push_back({{"position", {0, 0, z}}, {"tangent", {0, 0, z}}, {"tangent2", {0, 0, z}}});
        objects.push_back(
            {{"id", "track"},
             {"name", "Track"},
             {"components", {{{"type", "SplinePath"}, {"fields", {{"type", "Linear"}, {"points", points}}}}}}});
        for (const Placement& p : items)
            objects.push_back({{"name", p.name}, {"template", p.templatePath}, {"position", {p.x, 0, p.z}}});
        // A trigger, so the racer passes through instead of hitting a wall. It is 1 deep: a
        // finishZ of 12 covers z 11.5 to 12.5, and its centre at 2 lifts the 4 high box to stand
        // on the ground.
        if (finishZ > 0)
            objects.push_back(
                {{"name", "FinishLine"},
                 {"position", {0, 0, finishZ}},
                 {"components",
                  {{{"type", "BoxCollider"},
                    {"fields", {{"isTrigger", true}, {"size", {30, 4, 1}}, {"center", {0, 2, 0}}}}},
                   {{"type", "Finish"}, {"fields", {{"gameManager", {{"asset", "race/GameManager"}}}}}}}}});
        // The racer template does not know this track, so its follower is pointed at the object
        // with the id "track". The two ids must match.
        objects.push_back({{"id", "player"},
                           {"template", "templates/racers/PlayerRacer"},
                           {"overrides", {{"follower", {{"fields", {{"spline", {{"object", "track"}}}}}}}}}});
        return {{"format", 1}, {"name", "TestTrack"}, {"objects", objects}};
    }

    // Declared before the subscription, so it is destroyed after it: the callback is gone before
    // the game goes down.
    GameHost game_;
    platform::Vec2 finger_{360, 640};
    platform::rx::ScopedSubscription reactionSubscription_;
};

}  // namespace race_test
