// The generated levels' roadside scenery and the effects wired in the shipped content, loaded as the game loads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/ScreenFlash.h"
#include "framework/events/GameEventBase.h"
#include "host/GameHost.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/spline/SplinePath.h"
#include "platform/ui/Graphic.h"

namespace {

constexpr float kRoadHalfWidth = 14.8f;  // half the track plus its kerb
constexpr float kClearance = 5.0f;       // what spans the road stands at least this high

// Starts inside out, with min above max, so the first point folded in replaces both ends on each
// axis.
struct Bounds {
    platform::Vec3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
};

// Turns the renderer's local box into a world box aligned with the axes. All eight corners are
// transformed, because a turned or tilted owner can make any of them the extreme. The result
// encloses the turned box and may be larger than the mesh itself, so a slanted object close to the
// kerb can count as on the road.
Bounds WorldBounds(const platform::MeshRenderer& r) {
    Bounds b;
    const platform::Vec3 h = r.Size() * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sign per axis: i = 5 is binary 101 and gives the
        // corner +x, -y, +z.
        platform::Vec3 corner = r.Center() + platform::Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
        platform::Vec3 w = r.Owner().TransformPoint(corner);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
    }
    return b;
}

// Looks among the scene's root objects only and returns null both when the scene is not found and
// when it has no such root; callers assert on the result before using it.
platform::SceneObject* FindScenery(platform::World& world, int level) {
    platform::Scene* scene = world.FindScene("Level" + std::to_string(level));
    if (!scene) return nullptr;
    for (const auto& root : scene->RootObjects())
        if (root->Name() == "Scenery") return root.get();
    return nullptr;
}

// Depth-first search that counts the starting object itself and needs the whole name to match, so
// Tree does not match a longer name such as Tree2.
bool HasDescendantNamed(const platform::SceneObject& o, const std::string& name) {
    if (o.Name() == name) return true;
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (HasDescendantNamed(*o.Child(i), name)) return true;
    return false;
}

}  // namespace

TEST(LevelSceneryTest, EveryZoneLinesItsTrackWithItsOwnPropsOffTheRoadAndWithoutColliders) {
    struct Case {
        int level;
        std::vector<std::string> present, absent;
    };
    for (const Case& c : {Case{1, {"Tree", "Bush", "Fence", "Stand", "FinishArch"}, {"Cactus", "Pine"}},
                          Case{9, {"Cactus", "Mesa", "Stand", "FinishArch"}, {"Tree", "Pine", "Fence"}},
                          Case{19, {"Pine", "Snowman", "Stand", "FinishArch"}, {"Tree", "Cactus"}}}) {
        GameHost::Options o;
        o.contentDir = RACER_CONTENT_DIR;
        GameHost game(o);
        ASSERT_TRUE(game.LoadLevel(c.level).Ok()) << "level " << c.level;
        game.GetWorld().RunFrames(2, 1.0f / 60.0f);
        platform::SceneObject* scenery = FindScenery(game.GetWorld(), c.level);
        ASSERT_NE(scenery, nullptr) << "level " << c.level;
        for (const std::string& name : c.present) EXPECT_TRUE(HasDescendantNamed(*scenery, name)) << c.level << name;
        for (const std::string& name : c.absent) EXPECT_FALSE(HasDescendantNamed(*scenery, name)) << c.level << name;

        std::vector<platform::Collider*> colliders;
        scenery->GetComponentsInChildren(colliders, true);
        EXPECT_TRUE(colliders.empty()) << "scenery is drawn only, level " << c.level;

        // The tracks are straight along +z: the road is the band |x| < kRoadHalfWidth between the spline's ends.
        platform::SceneObject* track =
            game.GetWorld().FindScene("Level" + std::to_string(c.level))->Find("Environment/Track");
        ASSERT_NE(track, nullptr);
        const auto* spline = track->GetComponent<platform::SplinePath>();
        ASSERT_NE(spline, nullptr);
        // The beyond test below relies on the spline running towards greater z. With the ends
        // swapped, nearly every box would count as beyond and the check would prove nothing.
        const float roadStart = spline->EvaluatePosition(0).z, roadEnd = spline->EvaluatePosition(1).z;

        std::vector<platform::MeshRenderer*> renderers;
        scenery->GetComponentsInChildren(renderers);
        // Sets a floor under the loop below, which would pass without checking a thing if the list
        // were empty.
        EXPECT_GT(renderers.size(), 300u) << "level " << c.level;
        for (platform::MeshRenderer* r : renderers) {
            if (r->Owner().Name() == "Backdrop") continue;  // the wide ground under everything
            Bounds b = WorldBounds(*r);
            // The whole box must lie on one side of the road. A single mesh spanning x -16 to 16
            // is not beside it, and between the road's ends it passes only if its lowest point is
            // at 5 or higher.
            bool beside = b.min.x >= kRoadHalfWidth || b.max.x <= -kRoadHalfWidth;
            bool beyond = b.max.z < roadStart || b.min.z > roadEnd;
            EXPECT_TRUE(beside || beyond || b.min.y >= kClearance)
                << r->Owner().Name() << " of level " << c.level << " stands on the road at z " << b.min.z;
        }
    }
}

TEST(LevelSceneryTest, AWinThrowsConfettiOverTheFinishAndAHitFlashesTheScreen) {
    GameHost::Options o;
    o.contentDir = RACER_CONTENT_DIR;
    GameHost game(o);
    ASSERT_TRUE(game.LoadLevel(9).Ok());
    platform::World& world = game.GetWorld();
    world.RunFrames(2, 1.0f / 60.0f);
    platform::SceneObject* scenery = FindScenery(world, 9);
    ASSERT_NE(scenery, nullptr);
    std::vector<platform::ParticleEmitter*> confetti;
    scenery->GetComponentsInChildren(confetti);
    // Every emitter under the scenery counts as confetti here, so adding another kind of emitter
    // to the scenery breaks this count.
    ASSERT_EQ(confetti.size(), 3u);
    for (auto* e : confetti) EXPECT_TRUE(e->Particles().empty());

    platform::content::ContentErrors errors;
    auto* won = game.Loader().LoadAsset<ZentroFramework::Events::GameEvent>("events/onGameWon", errors);
    auto* hit = game.Loader().LoadAsset<ZentroFramework::Events::GameEvent>("events/onPlayerTriggeredObstacle", errors);
    ASSERT_TRUE(won && hit);
    won->Raise();
    world.RunFrames(1, 1.0f / 60.0f);  // listeners answer on the next frame
    for (auto* e : confetti) EXPECT_GT(e->Particles().size(), 20u) << e->Owner().Name();
    platform::SceneObject* racer = world.FindScene("Level9")->Find("PlayerRacer/WinConfetti");
    ASSERT_NE(racer, nullptr);
    std::vector<platform::ParticleEmitter*> overRacer;
    racer->GetComponentsInChildren(overRacer);
    ASSERT_EQ(overRacer.size(), 3u);
    for (auto* e : overRacer) EXPECT_GT(e->Particles().size(), 20u) << "over the racer";

    platform::Scene* main = world.FindScene("Game");
    ASSERT_NE(main, nullptr);
    std::vector<ScreenFlash*> flashes;
    // Gathers over all roots of the Game scene, so the flash may hang anywhere in it but must
    // exist exactly once.
    for (const auto& root : main->RootObjects()) root->GetComponentsInChildren(flashes, true);
    ASSERT_EQ(flashes.size(), 1u);
    ASSERT_NE(flashes[0]->Target(), nullptr);
    EXPECT_EQ(flashes[0]->Target()->GetColor().a, 0);
    hit->Raise();
    world.RunFrames(1, 1.0f / 60.0f);
    EXPECT_GT(flashes[0]->Target()->GetColor().a, 0.3f);
    // With the frame above this makes 41 frames, about 0.68 seconds, by which the alpha must be
    // back at exactly 0 and not merely close to it.
    world.RunFrames(40, 1.0f / 60.0f);
    EXPECT_EQ(flashes[0]->Target()->GetColor().a, 0);
}
