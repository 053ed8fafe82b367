/*
 * Runs tweens by stepping a World with chosen frame times and reads the result from the object's
 * local transform. The fixture's tween system registers itself with the world, which then advances
 * it in each frame; the free functions in the tween namespace find it through the object's world.
 * Values during a tween are checked within a tolerance, while end values are mostly checked
 * exactly, because a finished tween must land on its target whatever the frame time was.
 */
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/log/Logger.h"

using namespace platform;

namespace {

class TweenSystemTest : public ::testing::Test {
protected:
    // Declared before the tween system and the object because both are made from it; members are
    // destroyed in reverse, so the system goes first.
    World world;
    TweenSystem tweens{world};
    SceneObject& obj = world.CreateObject("obj");
};

// Angle of `q` about the y axis in degrees, in [0, 360).
float YawDegrees(Quat q) { return q.EulerAngles().y; }

// Compares angles the short way round: 359 and 1 differ by 358, which becomes 360 - 358 = 2.
float WrappedDifference(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

}  // namespace

TEST_F(TweenSystemTest, RegistersItselfAsTheWorldsServiceAndLeavesOnDestruction) {
    EXPECT_EQ(TweenSystem::Of(world), &tweens);
    {
        World other;
        // Held by pointer so that it can be destroyed while its World lives on.
        auto system = std::make_unique<TweenSystem>(other);
        EXPECT_EQ(TweenSystem::Of(other), system.get());
        system.reset();
        EXPECT_EQ(TweenSystem::Of(other), nullptr);
        other.Frame(0.1f);  // no dangling system in the loop
    }
}

TEST_F(TweenSystemTest, ATenthOfASecondTweenEndsExactlyOnTheFrameThatPassesIt) {
    struct Case {
        float dt;
        int endFrame;
    };
    // endFrame is the first frame whose total time reaches 0.1 s: at 0.03 that is the fourth, at
    // 0.12. Six steps of 1/60 add up to 0.1 only within rounding and must still end on the sixth.
    const Case cases[] = {{1.0f / 60.0f, 6}, {0.02f, 5}, {0.03f, 4}, {0.05f, 2}, {0.1f, 1}, {0.25f, 1}};
    for (const auto& c : cases) {
        World w;
        TweenSystem system(w);
        SceneObject& member = w.CreateObject("member");
        member.SetLocalPosition({0.3f, 0.2f, -1.8f});
        int completions = 0;
        TweenHandle h = tween::LocalMoveZ(member, 1.45f, 0.1f).OnComplete([&] { ++completions; });
        for (int frame = 1; frame < c.endFrame; ++frame) {
            w.Frame(c.dt);
            // Exact inequality: the target value may not appear before the final frame.
            EXPECT_NE(member.LocalPosition().z, 1.45f) << "dt " << c.dt << " frame " << frame;
            EXPECT_TRUE(h.IsActive());
        }
        w.Frame(c.dt);
        EXPECT_EQ(member.LocalPosition().z, 1.45f) << "dt " << c.dt;
        EXPECT_EQ(member.LocalPosition().x, 0.3f);
        EXPECT_EQ(member.LocalPosition().y, 0.2f);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenSystemTest, ATweenStartedDuringAFrameCountsFromThatFrame) {
    // Puts 0.15 s on the clock first. A tween of 0.1 s that counted from the world's start would
    // be over at once.
    world.RunFrames(3, 0.05f);
    obj.SetLocalPosition({});
    TweenHandle h;
    auto& starter = world.CreateObject("starter");
    struct Starter : Component {
        std::function<void()> onUpdate;
        void Update() override {
            if (onUpdate) onUpdate();
            // Cleared after its one call, or later frames would start the tween again.
            onUpdate = nullptr;
        }
    };
    starter.AddComponent<Starter>().onUpdate = [&] { h = tweens.LocalMoveX(obj, 1.0f, 0.1f); };
    world.Frame(0.05f);  // created in this frame's Update: no time has passed for it yet
    EXPECT_EQ(obj.LocalPosition().x, 0.0f);
    world.Frame(0.05f);
    EXPECT_TRUE(h.IsActive());
    world.Frame(0.05f);
    EXPECT_EQ(obj.LocalPosition().x, 1.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenSystemTest, MovingOneAxisLeavesTheOthersToWhoeverChangesThem) {
    TweenHandle h = tweens.LocalMoveZ(obj, 2.0f, 1.0f).SetEase(Ease::Linear);
    world.Frame(0.5f);
    // Changes x and y halfway through and writes z back as it was. A tween that stored the whole
    // start position would undo the 5 and 6.
    obj.SetLocalPosition({5, 6, obj.LocalPosition().z});
    world.Frame(0.25f);
    EXPECT_EQ(obj.LocalPosition().x, 5.0f);
    EXPECT_EQ(obj.LocalPosition().y, 6.0f);
    EXPECT_NEAR(obj.LocalPosition().z, 1.5f, 1e-5f);
}

TEST_F(TweenSystemTest, MoveOfAllAxesFollowsTheEase) {
    obj.SetLocalPosition({1, 1, 1});
    tweens.LocalMove(obj, {3, 5, -1}, 1.0f).SetEase(Ease::InOutCubic);
    world.Frame(0.25f);
    // InOutCubic at 0.25 is 4 * 0.25^3, so x, for example, has gone 2 * 0.0625 of its way from 1
    // to 3.
    const float s = 0.0625f;
    EXPECT_NEAR(obj.LocalPosition().x, 1 + 2 * s, 1e-5f);
    EXPECT_NEAR(obj.LocalPosition().y, 1 + 4 * s, 1e-5f);
    EXPECT_NEAR(obj.LocalPosition().z, 1 - 2 * s, 1e-5f);
}

TEST_F(TweenSystemTest, IncrementalEndlessRotationTurns425DegreesPerSecond) {
    const Quat start = Quat::Euler(0, 30, 0);
    obj.SetLocalRotation(start);
    // Incremental loops start where the last one ended: yaw goes from 30 to 200 to 370. 170
    // degrees in 0.4 s make 425 a second, and -1 repeats without end.
    TweenHandle spin =
        tweens.LocalRotateBy(obj, {0, 170, 0}, 0.4f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    const float dt = 1.0f / 60.0f;
    for (int frame = 1; frame <= 180; ++frame) {
        world.Frame(dt);
        const float expected = 30.0f + 425.0f * static_cast<float>(frame) * dt;
        ASSERT_LT(WrappedDifference(YawDegrees(obj.LocalRotation()), expected), 0.05f) << "frame " << frame;
    }
    EXPECT_TRUE(spin.IsActive());
    EXPECT_EQ(spin.Get()->CompletedLoops(), 7);  // 3 s / 0.4 s
}

TEST_F(TweenSystemTest, RestartingRotationLoopsGoBackToTheStart) {
    tweens.LocalRotateBy(obj, {0, 170, 0}, 0.4f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
    world.RunFrames(6, 0.1f);  // 0.6 s: half of the second loop
    // The second loop starts again from 0 and is half done, at 85. Adding loops up would give 255.
    EXPECT_LT(WrappedDifference(YawDegrees(obj.LocalRotation()), 85.0f), 0.05f);
}

TEST_F(TweenSystemTest, RotationIsAboutTheObjectsOwnAxes) {
    obj.SetLocalRotation(Quat::Euler(90, 0, 0));  // tilted: its own Y axis is no longer world Y
    tweens.LocalRotateBy(obj, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    world.Frame(1.0f);
    // Multiplying on the right applies the turn in the object's own tilted frame. The other order
    // would turn it about the parent's y axis.
    Quat expected = Quat::Euler(90, 0, 0) * Quat::Euler(0, 90, 0);
    EXPECT_LT(Angle(obj.LocalRotation(), expected), 0.01f);
}

TEST_F(TweenSystemTest, JumpArcsByThePowerAndLandsExactlyOnTheEnd) {
    struct Case {
        float power;
        int jumps;
    };
    // Covers one hop up, one dip down and two hops in one tween.
    for (const Case c : {Case{2.0f, 1}, Case{-2.0f, 1}, Case{1.5f, 2}}) {
        obj.SetLocalPosition({2, 0, 0});
        TweenHandle h = tweens.LocalJump(obj, Vec3::Zero(), c.power, c.jumps, 1.0f).SetEase(Ease::Linear);
        float highest = -1e9f, lowest = 1e9f;
        // Stops one frame short of the full second, leaving the exact landing to a separate check.
        for (int i = 0; i < 99; ++i) {
            world.Frame(0.01f);
            Vec3 p = obj.LocalPosition();
            const float s = static_cast<float>(i + 1) / 100.0f;
            EXPECT_NEAR(p.x, 2.0f * (1 - s), 1e-4f);  // the straight part eases to the end
            // Fraction of the current hop that is done. With two jumps, s 0.75 gives 1.5, so f is
            // 0.5 and the height 1.5 * 4 * 0.5 * 0.5 = 1.5, the full power.
            const float f = s * static_cast<float>(c.jumps) - std::floor(s * static_cast<float>(c.jumps));
            EXPECT_NEAR(p.y, c.power * 4 * f * (1 - f), 1e-3f);
            highest = std::max(highest, p.y);
            lowest = std::min(lowest, p.y);
        }
        if (c.power > 0) EXPECT_NEAR(highest, c.power, 1e-3f);
        else EXPECT_NEAR(lowest, c.power, 1e-3f);  // a negative power dips below the line
        world.Frame(0.01f);
        EXPECT_EQ(obj.LocalPosition(), Vec3::Zero());
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweenSystemTest, JumpEasedInOutCubicPeaksAtHalfTime) {
    obj.SetLocalPosition({0, 1, 2});
    tweens.LocalJump(obj, Vec3::Zero(), 3.0f, 1, 0.5f).SetEase(Ease::InOutCubic);
    world.Frame(0.25f);
    // Half the time is half the ease here: the straight line from 1 to 0 is at 0.5, and the arc
    // adds its full 3 on top.
    EXPECT_NEAR(obj.LocalPosition().y, 0.5f + 3.0f, 1e-4f);
    EXPECT_NEAR(obj.LocalPosition().z, 1.0f, 1e-4f);
}

TEST_F(TweenSystemTest, OutBackScaleOvershootsThenSettlesOnTheEnd) {
    obj.SetLocalScale(Vec3::Zero());
    TweenHandle h = tweens.ScaleTo(obj, 4.0f, 0.2f).SetEase(Ease::OutBack);
    float peak = 0;
    // 20 frames of 0.01 s cover the 0.2 s duration; the loop ends early once the tween does.
    for (int i = 0; i < 20 && h.IsActive(); ++i) {
        world.Frame(0.01f);
        peak = std::max(peak, obj.LocalScale().x);
    }
    EXPECT_GT(peak, 4.0f);
    EXPECT_EQ(obj.LocalScale(), (Vec3{4, 4, 4}));
}

TEST_F(TweenSystemTest, DelayTweenOnlyWaitsThenCompletes) {
    int completions = 0;
    TweenHandle h = tween::Delay(world, 0.3f).OnComplete([&] { ++completions; });
    world.RunFrames(2, 0.1f);
    EXPECT_EQ(completions, 0);
    world.Frame(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenSystemTest, DefaultEaseIsOutQuadAndConfigurable) {
    EXPECT_EQ(tweens.DefaultEase(), Ease::OutQuad);
    tweens.LocalMoveX(obj, 1.0f, 1.0f);
    world.Frame(0.5f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(obj.LocalPosition().x, 0.75f, 1e-5f);
    tweens.SetDefaultEase(Ease::Linear);
    // A second object, started after the change, shows that new tweens use the new default: linear
    // gives 0.5 at half time.
    SceneObject& other = world.CreateObject("other");
    tweens.LocalMoveX(other, 1.0f, 1.0f);
    world.Frame(0.5f);
    EXPECT_NEAR(other.LocalPosition().x, 0.5f, 1e-5f);
}

TEST_F(TweenSystemTest, ATweenWhoseTargetWasDestroyedEndsWithoutCallbacks) {
    SceneObject& doomed = world.CreateObject("doomed");
    int completions = 0;
    TweenHandle h = tweens.ScaleTo(doomed, 0.0f, 1.0f).OnComplete([&] { ++completions; });
    world.Frame(0.1f);
    world.Destroy(&doomed);
    world.Frame(0.1f);  // destroyed at the end of this frame
    // Two more seconds go well past the tween's one second, so a late completion would be seen.
    world.RunFrames(20, 0.1f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenSystemTest, CompletionCallbacksMayStartNewTweens) {
    TweenHandle second;
    // The callback runs while the system is updating its tweens, so adding one at that moment must
    // not upset the update.
    tweens.LocalMoveX(obj, 1.0f, 0.1f).OnComplete([&] {
        second = tweens.LocalMoveX(obj, 0.0f, 0.1f).SetEase(Ease::Linear);
    });
    world.Frame(0.1f);
    // The new tween has had no time yet in this frame, so x still shows the first one's end value.
    EXPECT_EQ(obj.LocalPosition().x, 1.0f);
    EXPECT_TRUE(second.IsActive());
    world.Frame(0.05f);
    EXPECT_NEAR(obj.LocalPosition().x, 0.5f, 1e-5f);
    world.Frame(0.05f);
    EXPECT_EQ(obj.LocalPosition().x, 0.0f);
}

TEST_F(TweenSystemTest, TweensOfTheSameObjectRunSideBySide) {
    tweens.LocalMoveZ(obj, 1.0f, 0.1f).SetEase(Ease::Linear);
    tweens.LocalJump(obj, {0, 0, 0}, 1.0f, 1, 0.2f);
    tweens.ScaleTo(obj, 2.0f, 0.2f);
    EXPECT_EQ(tweens.ActiveCount(), 3u);
    // 0.2 s covers the longest of the three, so none may remain active.
    world.RunFrames(4, 0.05f);
    EXPECT_EQ(obj.LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenSystemTest, KillTweensOfAnObjectLeavesOtherObjectsAlone) {
    SceneObject& other = world.CreateObject("other");
    tweens.LocalMoveX(obj, 1.0f, 1.0f);
    tweens.ScaleTo(obj, 3.0f, 1.0f);
    TweenHandle kept = tweens.LocalMoveX(other, 1.0f, 1.0f);
    // With true, the killed tweens jump to their end values: no frame runs in this test, so x 1
    // and scale 3 can come only from this call. It returns how many were killed.
    EXPECT_EQ(tweens.KillTweensOf(obj, true), 2);
    EXPECT_EQ(obj.LocalPosition().x, 1.0f);
    EXPECT_EQ(obj.LocalScale(), (Vec3{3, 3, 3}));
    EXPECT_TRUE(kept.IsActive());
}

TEST_F(TweenSystemTest, ShorthandsWithoutATweenSystemLogAnErrorAndReturnAnEmptyHandle) {
    World bare;
    SceneObject& o = bare.CreateObject("o");
    // Must exist before the call below so that it catches the error.
    LogCapture capture;
    TweenHandle h = tween::LocalMoveX(o, 1.0f, 0.1f);
    EXPECT_TRUE(h.IsEmpty());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    // Runs past the 0.1 s duration to show that nothing was started.
    bare.Frame(0.2f);
    EXPECT_EQ(o.LocalPosition().x, 0.0f);
}
