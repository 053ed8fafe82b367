/*
 * Plays tweens against a real world and checks the object's transform, the handle and the
 * completion callback together. A tween call returns a handle that configures the tween through
 * chained setters and later reports on it or stops it, while the world's frames move time forward.
 * Frames use a fixed 0.1 s step, so expected values are simple fractions of the duration.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"

using namespace platform;

namespace {

class TweenTest : public ::testing::Test {
protected:
    World world;
    TweenSystem tweens{world};
    // Declared after the world it comes from. Members are destroyed in reverse order, so the world
    // outlives the tween system.
    SceneObject& obj = world.CreateObject("obj");
};

}  // namespace

TEST_F(TweenTest, EmptyHandleIgnoresEveryCall) {
    TweenHandle handle;
    EXPECT_FALSE(handle.IsActive());
    EXPECT_TRUE(handle.IsEmpty());
    // FAIL() turns a callback that runs by mistake into a test failure.
    handle.SetEase(Ease::Linear).SetLoops(3).SetDelay(1).OnComplete([] { FAIL(); });
    handle.Kill(true);
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(TweenTest, KillWithoutCompletingStopsWhereItIsAndRunsNoCallback) {
    int completions = 0;
    TweenHandle h = tweens.LocalMoveX(obj, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    world.RunFrames(5, 0.1f);
    const float stopped = obj.LocalPosition().x;
    EXPECT_NEAR(stopped, 5.0f, 1e-4f);
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    world.RunFrames(10, 0.1f);
    EXPECT_EQ(obj.LocalPosition().x, stopped);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsTheCallbackOnce) {
    int completions = 0;
    TweenHandle h = tweens.LocalMoveX(obj, 10.0f, 1.0f).OnComplete([&] { ++completions; });
    world.Frame(0.1f);
    h.Kill(true);
    // The second kill finds a finished tween and must not run the callback again.
    h.Kill(true);
    EXPECT_EQ(obj.LocalPosition().x, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, FiniteLoopsPlayThatManyTimesThenComplete) {
    struct Case {
        LoopType type;
        float endX;
    };
    for (const Case c : {Case{LoopType::Restart, 1.0f}, Case{LoopType::Incremental, 3.0f}}) {
        // Both cases share one object; without the reset the Incremental run would start from the
        // 1 that Restart left.
        obj.SetLocalPosition({});
        int completions = 0;
        TweenHandle h = tweens.LocalMoveX(obj, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3, c.type).OnComplete([&] {
            ++completions;
        });
        world.RunFrames(7, 0.1f);  // 0.7 s: into the second loop, 0.2 s in
        // 0.2 s of a 0.5 s loop is 0.4 of the way. Incremental adds the 1 gained in the finished
        // loop, giving 1.4.
        EXPECT_NEAR(obj.LocalPosition().x, c.type == LoopType::Restart ? 0.4f : 1.4f, 1e-4f);
        EXPECT_EQ(h.Get()->CompletedLoops(), 1);
        world.RunFrames(7, 0.1f);  // 1.4 s
        EXPECT_TRUE(h.IsActive());
        world.RunFrames(1, 0.1f);  // 1.5 s: the third loop ends
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(obj.LocalPosition().x, c.endX);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
    obj.SetLocalScale(Vec3::One());
    TweenHandle h = tweens.ScaleTo(obj, 0.0f, 0.5f).SetDelay(1.0f).SetEase(Ease::Linear);
    world.RunFrames(5, 0.1f);
    EXPECT_EQ(obj.LocalScale(), Vec3::One());
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.Get()->IsPlaying());
    obj.SetLocalScale({2, 2, 2});  // changed during the delay: the tween starts from here
    world.RunFrames(5, 0.1f);      // 1.0 s: the delay just ended
    EXPECT_NEAR(obj.LocalScale().x, 2.0f, 1e-4f);
    world.RunFrames(3, 0.1f);  // 1.3 s
    // 0.3 s of 0.5 s is 0.6 of the way from 2 to 0, leaving 0.8. A start value taken before the
    // delay would give 0.4.
    EXPECT_NEAR(obj.LocalScale().x, 2.0f * (1.0f - 0.6f), 1e-4f);
    world.RunFrames(2, 0.1f);  // 1.5 s
    EXPECT_EQ(obj.LocalScale(), Vec3::Zero());
    EXPECT_FALSE(h.IsActive());
}
