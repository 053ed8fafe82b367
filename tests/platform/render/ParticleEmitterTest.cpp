/*
 * Checks how an emitter throws, moves, ages, tints and draws its particles. They come either from
 * a burst through Emit or from a stream that Simulate feeds while the emitter plays. Tests call
 * Simulate by hand to choose the step, or run world frames to cover how an idle emitter waits and
 * wakes. The fixture fixes speed, spread, lifetime and gravity, so positions and counts can be
 * worked out by hand, and the collected draw lists show what reaches the renderer.
 */
#include "platform/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderScene.h"

using namespace platform;

namespace {

class ParticleEmitterTest : public ::testing::Test {
protected:
    ParticleEmitterTest() : scene(world.CreateScene("Test")) {
        SceneObject& eye = scene.CreateRoot("Camera");
        // Level with the emitter and 13 units behind it along z, so the particles start in view.
        eye.SetPosition({0, 2, -10});
        eye.AddComponent<Camera>();
        SceneObject& o = scene.CreateRoot("Emitter");
        o.SetPosition({1, 2, 3});
        emitter = &o.AddComponent<ParticleEmitter>();
        // Straight up at 5 m/s, no spread, 1 s lives: every particle's path is known.
        emitter->SetSpeed({5, 5});
        emitter->SetSpreadDegrees(0);
        emitter->SetLifetime({1, 1});
        emitter->SetGravity({0, -10, 0});
    }

    World world;
    Scene& scene;
    ParticleEmitter* emitter = nullptr;
};

TEST_F(ParticleEmitterTest, ABurstStartsAtTheOwnerAndFliesUnderGravityAndDrag) {
    emitter->Emit(3);
    ASSERT_EQ(emitter->Particles().size(), 3u);
    for (const Particle& p : emitter->Particles()) {
        EXPECT_EQ(p.position, (Vec3{1, 2, 3}));
        EXPECT_NEAR(p.velocity.y, 5, 1e-5);
        EXPECT_NEAR(p.velocity.x, 0, 1e-5);
    }
    emitter->Simulate(0.1f);
    // Velocity first takes the step's gravity, then carries the particle: 5 - 1 = 4 m/s for 0.1 s.
    EXPECT_NEAR(emitter->Particles()[0].velocity.y, 4, 1e-5);
    // 2 + 4 * 0.1 = 2.4. Moving with the old speed of 5 would give 2.5, so this pins the order of
    // the two steps.
    EXPECT_NEAR(emitter->Particles()[0].position.y, 2.4f, 1e-5);

    emitter->SetDrag(5);  // loses half its speed per 0.1 s step
    emitter->Simulate(0.1f);
    // Gravity comes before drag: 4 - 1 = 3, then times 1 - 5 * 0.1 = 0.5, giving 1.5. Drag first
    // would give 1.
    EXPECT_NEAR(emitter->Particles()[0].velocity.y, (4 - 1) * 0.5f, 1e-5);
}

TEST_F(ParticleEmitterTest, TheSpreadConeBoundsTheDirectionsAroundTheOwnersFacing) {
    emitter->SetSpreadDegrees(20);
    emitter->SetDirection({0, 0, 1});
    emitter->Owner().SetRotation(Quat::Euler(0, 90, 0));  // local +z becomes world +x
    emitter->Emit(200);
    float widest = 0;
    for (const Particle& p : emitter->Particles()) {
        Vec3 d = p.velocity.Normalized();
        // For a unit vector, x is the cosine of its angle to world +x. Rounding can push it just
        // past 1, where acos returns NaN, hence the clamp.
        float degrees = std::acos(std::clamp(d.x, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
        widest = std::max(widest, degrees);
        EXPECT_LE(degrees, 20.01f);
    }
    EXPECT_GT(widest, 10) << "the particles do spread, not all fly along the axis";
}

TEST_F(ParticleEmitterTest, SizeAndColourGoFromStartToEndOverALifeAndTheParticleDiesAtItsEnd) {
    emitter->SetSizeOverLife(1, 3);
    emitter->SetColorOverLife({1, 0, 0, 1}, {0, 0, 1, 0});
    Material tint;
    tint.SetMainColor({0.5f, 1, 1, 1});
    emitter->SetSharedMaterial(&tint);
    emitter->Emit(1);
    // Lives last 1 s, so the age is also the fraction of life. At 0.25 the size is 1 + 2 * 0.25 =
    // 1.5, and red is 0.75 * 0.5 = 0.375 with the tint.
    struct Case {
        float age;
        float size, red, blue, alpha;
    };
    for (Case c :
         {Case{0, 1, 0.5f, 0, 1}, Case{0.25f, 1.5f, 0.375f, 0.25f, 0.75f}, Case{0.75f, 2.5f, 0.125f, 0.75f, 0.25f}}) {
        // A copy, so that setting its age leaves the live particle untouched for the steps below.
        Particle p = emitter->Particles()[0];
        p.age = c.age;
        EXPECT_NEAR(emitter->SizeOf(p).x, c.size, 1e-5) << "age " << c.age;
        Color k = emitter->ColorOf(p);
        EXPECT_NEAR(k.r, c.red, 1e-5) << "the material's colour times the colour over life, age " << c.age;
        EXPECT_NEAR(k.b, c.blue, 1e-5) << "age " << c.age;
        EXPECT_NEAR(k.a, c.alpha, 1e-5) << "age " << c.age;
    }
    emitter->Simulate(0.6f);
    EXPECT_EQ(emitter->Particles().size(), 1u);
    // The total age is now 1.1 s, past the lifetime of 1 s.
    emitter->Simulate(0.5f);
    EXPECT_TRUE(emitter->Particles().empty());
}

TEST_F(ParticleEmitterTest, BurstsAreBoundedByTheCapacityAndTheOldestMakeRoom) {
    emitter->SetMaxParticles(10);
    emitter->Emit(6);
    // Ages the first burst without killing it, so that age tells the two bursts apart: 6 + 6 is 2
    // over the capacity, which leaves 4 old ones.
    emitter->Simulate(0.5f);
    emitter->Emit(6);
    ASSERT_EQ(emitter->Particles().size(), 10u);
    int old = 0;
    for (const Particle& p : emitter->Particles()) old += p.age > 0 ? 1 : 0;
    EXPECT_EQ(old, 4) << "two of the first burst gave way";
    emitter->Emit(-5);
    emitter->Emit(500);
    EXPECT_EQ(emitter->Particles().size(), 10u);
    // Asks for more than the class allows; the limit holds for the setting as well as for the
    // burst.
    emitter->SetMaxParticles(1 << 20);
    emitter->Emit(1 << 20);
    EXPECT_EQ(emitter->Particles().size(), static_cast<size_t>(ParticleEmitter::kMaxParticlesLimit));
}

TEST_F(ParticleEmitterTest, TheStreamEmitsPerSecondAndPerMetreOnlyWhilePlaying) {
    struct Case {
        const char* what;
        float perSecond, perMetre, metresPerStep;
        bool playing;
        size_t expected;
    };
    // Ten steps of 0.05 s make half a second. "Both" gives 10 * 0.5 = 5 by time and 2 * 0.5 m * 10
    // = 10 by distance, 15 in all. The long jump would owe 100000 in one step, but is held to the
    // emitter's capacity.
    for (Case c : {Case{"per second", 20, 0, 0, true, 10}, Case{"per metre", 0, 4, 0.25f, true, 10},
                   Case{"both", 10, 2, 0.5f, true, 15}, Case{"stopped", 20, 4, 0.5f, false, 0},
                   Case{"a long jump owes one full set at most", 0, 100, 1000, true, 128}}) {
        emitter->Clear();
        // Far longer than the half second simulated, so no particle dies before it is counted.
        emitter->SetLifetime({100, 100});
        emitter->SetRatePerSecond(c.perSecond);
        emitter->SetRatePerMetre(c.perMetre);
        c.playing ? emitter->Play() : emitter->Stop();
        emitter->Simulate(0);  // the first step only notes where the owner is
        for (int i = 0; i < 10; ++i) {
            // The owner moves before the step, since the distance owed is measured from where the
            // previous step left it.
            emitter->Owner().SetPosition(emitter->Owner().Position() + Vec3{0, 0, c.metresPerStep});
            emitter->Simulate(0.05f);
        }
        EXPECT_EQ(emitter->Particles().size(), c.expected) << c.what;
    }
}

TEST_F(ParticleEmitterTest, AWaitingEmitterMovedAboutBurstsWhereItIsAndStreamsOnceItPlays) {
    // Idle for a while through the frame loop, carried far away meanwhile: nothing to show, nothing owed.
    emitter->Stop();
    emitter->SetRatePerSecond(20);
    for (int i = 0; i < 30; ++i) {
        emitter->Owner().SetPosition({1, 2, 3.0f + 10.0f * static_cast<float>(i)});
        world.Frame(0.05f);
        EXPECT_TRUE(emitter->Particles().empty()) << "frame " << i;
    }
    // The last loop pass left the owner at z = 3 + 10 * 29 = 293. The burst must start there, not
    // at a position noted earlier.
    emitter->Emit(2);
    world.Frame(0.1f);
    ASSERT_EQ(emitter->Particles().size(), 2u);
    for (const Particle& p : emitter->Particles()) {
        EXPECT_NEAR(p.position.z, 293, 1e-4) << "from where it is now";
        EXPECT_NEAR(p.position.y, 2.4f, 1e-4) << "and it flew for the frame";
    }
    emitter->Clear();
    emitter->Play();
    // The 30 stopped frames would have added 30 more at this rate, so exactly 10 also shows that
    // waiting time is not owed.
    for (int i = 0; i < 10; ++i) world.Frame(0.05f);
    EXPECT_EQ(emitter->Particles().size(), 10u) << "20 a second for half a second";
}

TEST_F(ParticleEmitterTest, NonFiniteSettingsNeitherCrashNorFillTheSceneWithNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    emitter->SetSpeed({nan, nan});
    emitter->SetLifetime({nan, std::numeric_limits<float>::infinity()});
    emitter->SetSpreadDegrees(nan);
    emitter->SetDrag(nan);
    emitter->SetRatePerSecond(nan);
    emitter->Play();
    emitter->Emit(5);
    emitter->Simulate(nan);
    emitter->Simulate(0.1f);
    // All five survive: the bad lifetimes and the NaN step kill none, and the NaN rate adds none.
    ASSERT_EQ(emitter->Particles().size(), 5u);
    for (const Particle& p : emitter->Particles()) {
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z));
        EXPECT_TRUE(std::isfinite(p.lifetime));
    }
}

TEST_F(ParticleEmitterTest, EffectsNeverDrawFromTheWorldsGeneratorAndRepeatWithTheSeed) {
    emitter->SetSpreadDegrees(60);
    emitter->SetSpeed({1, 4});
    // A copy of the generator's state. Its next number matches the world's as long as nothing has
    // drawn from the world's in between.
    Random before = world.Rng();
    emitter->Emit(50);
    emitter->Play();
    emitter->SetRatePerSecond(100);
    world.RunFrames(10, 0.02f);
    EXPECT_EQ(world.Rng().NextU32(), before.NextU32()) << "the race's draws are where they were";

    // Builds a separate world for each call, so equal results can come from the seed alone.
    auto firstVelocities = [](uint64_t seed) {
        World other(WorldOptions{.seed = seed});
        Scene& s = other.CreateScene("S");
        SceneObject& o = s.CreateRoot("Emitter");
        o.SetPosition({1, 2, 3});
        auto& e = o.AddComponent<ParticleEmitter>();
        e.SetSpreadDegrees(60);
        e.Emit(4);
        std::vector<float> out;
        for (const Particle& p : e.Particles()) out.push_back(p.velocity.x);
        return out;
    };
    EXPECT_EQ(firstVelocities(7), firstVelocities(7));
    EXPECT_NE(firstVelocities(7), firstVelocities(8));
}

TEST_F(ParticleEmitterTest, EmittersSideBySideOnOneObjectThrowDifferentParticles) {
    // Same owner and same settings, so the two emitters must differ in their random sequence.
    auto& second = emitter->Owner().AddComponent<ParticleEmitter>();
    for (ParticleEmitter* e : {emitter, &second}) {
        e->SetSpreadDegrees(60);
        e->Emit(3);
    }
    EXPECT_NE(emitter->Particles()[0].velocity.x, second.Particles()[0].velocity.x);
}

TEST_F(ParticleEmitterTest, LiveParticlesAreDrawnTintedAndAHiddenEmitterShowsNothing) {
    Material dust;
    dust.SetMainColor({0.8f, 0.7f, 0.5f, 1});
    emitter->SetSharedMaterial(&dust);
    emitter->SetSizeOverLife(2, 0);
    emitter->SetColorOverLife({1, 1, 1, 0.5f}, {1, 1, 1, 0});
    emitter->Emit(3);
    // Collected without a simulation step, so the particles are at age 0 and show the start size
    // and colour, one draw item each.
    DrawList list = CollectRenderScene(world, 9.0f / 16.0f);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].source, emitter);
    EXPECT_EQ(list.items[0].shape, PrimitiveShape::Sphere);
    EXPECT_EQ(list.items[0].size, (Vec3{2, 2, 2}));
    EXPECT_NEAR(list.items[0].color.a, 0.5f, 1e-5);
    EXPECT_NEAR(list.items[0].color.r, 0.8f, 1e-5);

    emitter->Emit(1);
    // Turning the owner off and on again drops the live particles; they do not come back with it.
    emitter->Owner().SetActive(false);
    emitter->Owner().SetActive(true);
    EXPECT_TRUE(emitter->Particles().empty());
    EXPECT_TRUE(CollectRenderScene(world, 9.0f / 16.0f).items.empty());
}

TEST_F(ParticleEmitterTest, ParticlesBehindTheCameraAreCulled) {
    // The camera is at z = -10 looking along +z, so this is 20 units behind it. Culling counts
    // each particle, not each emitter.
    emitter->Owner().SetPosition({0, 2, -30});
    emitter->Emit(2);
    DrawList list = CollectRenderScene(world, 9.0f / 16.0f);
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(list.culled, 2u);
}

}  // namespace

TEST_F(ParticleEmitterTest, AnIdleEmitterLeftOutOfTheFramesIsWokenByABurstOrAPlayAndRunsThatFrame) {
    world.RunFrames(5, 0.1f);  // nothing to do: it waits out of the frame's updates
    emitter->Emit(2);
    world.Frame(0.1f);
    ASSERT_EQ(emitter->Particles().size(), 2u);
    for (const Particle& p : emitter->Particles()) EXPECT_NEAR(p.age, 0.1f, 1e-6f) << "aged by the frame it woke in";
    // 0.1 s plus 12 frames of 0.1 s is 1.3 s, beyond the lifetime of 1 s.
    world.RunFrames(12, 0.1f);  // the burst dies out, and it waits again
    EXPECT_TRUE(emitter->Particles().empty());
    emitter->SetRatePerSecond(10);
    emitter->Play();
    world.RunFrames(3, 0.1f);
    EXPECT_FALSE(emitter->Particles().empty()) << "a stream played after waiting flows";
}
