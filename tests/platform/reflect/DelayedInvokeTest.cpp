/*
 * Checks calling a component's operation by name after a delay measured by the world's timers.
 * Each test asks for the call, steps the world's frames by hand, and looks at a counter on the
 * target. The rest covers a target destroyed before the call is due and names that are refused at
 * once, where no timer may be left behind.
 */
#include "platform/reflect/DelayedInvoke.h"
#include "platform/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/log/Logger.h"
#include "tests/platform/content/ContentTestTypes.h"

using namespace platform;

namespace delayed_invoke_test {

// Counts calls in a static, so that a call on a freed instance would still show.
class Counter : public Component {
    RACER_OBJECT(Counter, Component)

public:
    void Hit() { ++calls; }
    // Being static, the count outlives the instances, so a test has to set it to zero before it
    // starts.
    static inline int calls = 0;
};

}  // namespace delayed_invoke_test

RACER_DEFINE_TYPE(delayed_invoke_test::Counter, "DelayedInvokeTest.Counter") { type.Operation("Hit", &Counter::Hit); }

// Four frames reach about 0.4 s and six about 0.6 s. Both checks stay clear of 0.5 itself, where
// float rounding of 0.1 could shift the call by a frame.
TEST(DelayedInvokeTest, CallsTheOperationByNameAfterTheDelay) {
    World world;
    auto& probe = world.CreateObject("P").AddComponent<content_test::Probe>();
    EXPECT_TRUE(reflect::InvokeAfter(world, probe, "Poke", 0.5));
    world.RunFrames(4, 0.1f);
    EXPECT_EQ(probe.pokes, 0);
    world.RunFrames(2, 0.1f);
    EXPECT_EQ(probe.pokes, 1);
}

// Even with no delay the call is not made inside InvokeAfter; it comes with the next frame, so the
// caller can finish its own work first.
TEST(DelayedInvokeTest, ZeroDelayWaitsForTheTimer) {
    World world;
    auto& probe = world.CreateObject("P").AddComponent<content_test::Probe>();
    EXPECT_TRUE(reflect::InvokeAfter(world, probe, "Poke", 0));
    EXPECT_EQ(probe.pokes, 0);
    world.Frame(0.016f);
    EXPECT_EQ(probe.pokes, 1);
}

// The undelayed call runs in the first frame while the object lives, which proves the wiring works
// and sets the count to 1. The other is due at 0.2; the object is gone by 0.11, so the timer runs
// out without a call and the count stays at 1.
TEST(DelayedInvokeTest, SkippedWhenTheTargetIsGone) {
    World world;
    SceneObject& object = world.CreateObject("P");
    auto& counter = object.AddComponent<delayed_invoke_test::Counter>();
    delayed_invoke_test::Counter::calls = 0;
    EXPECT_TRUE(reflect::InvokeAfter(world, counter, "Hit", 0.2));
    EXPECT_TRUE(reflect::InvokeAfter(world, counter, "Hit", 0));
    world.Frame(0.1f);
    EXPECT_EQ(delayed_invoke_test::Counter::calls, 1);
    world.Destroy(&object);
    world.Frame(0.01f);  // freed at the end of this frame, before the second call is due
    world.RunFrames(5, 0.1f);
    EXPECT_EQ(world.Timers().PendingCount(), 0u);
    EXPECT_EQ(delayed_invoke_test::Counter::calls, 1);
}

TEST(DelayedInvokeTest, UnknownOperationOrOneWithArgumentsIsRefused) {
    World world;
    auto& probe = world.CreateObject("P").AddComponent<content_test::Probe>();
    // Opened before the calls so that it catches their messages. Each refusal must log one error
    // and return false without scheduling a timer.
    LogCapture log;
    EXPECT_FALSE(reflect::InvokeAfter(world, probe, "Jump", 0));
    EXPECT_FALSE(reflect::InvokeAfter(world, probe, "Count", 0));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(world.Timers().PendingCount(), 0u);
}
