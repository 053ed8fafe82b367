/*
 * Checks when a subscription ends: by hand, through any of its copies, through a composite, or
 * through the object, component or scene it was tied to with AddTo. The tests judge this from
 * outside, by counting callbacks and reading the source's ObserverCount. A destroyed object ends
 * its subscriptions only once a frame has run, so those tests step the world before they expect
 * silence.
 */
#include "platform/reactive/Subscription.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/reactive/Streams.h"
#include "platform/reactive/Subject.h"

using namespace platform;
using platform::rx::Subject;
using platform::rx::Subscription;

namespace {

class SubscriptionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.125f;
    World world;
};

class Holder : public Component {};

}  // namespace

TEST_F(SubscriptionTest, DisposeRunsOnceAndCopiesShareTheSubscription) {
    int disposals = 0;
    Subscription s([&disposals] { ++disposals; });
    Subscription copy = s;
    EXPECT_FALSE(copy.IsDisposed());
    copy.Dispose();
    s.Dispose();
    EXPECT_EQ(disposals, 1);
    EXPECT_TRUE(s.IsDisposed());
    // A default-constructed subscription has nothing to end, so it already reads as disposed.
    EXPECT_TRUE(Subscription().IsDisposed());
}

TEST_F(SubscriptionTest, AddToEndsTheSubscriptionWhenTheObjectIsDestroyed) {
    Subject<int> source;
    SceneObject& owner = world.CreateObject("owner");
    int seen = 0;
    Subscription s = source.Subscribe([&](const int&) { ++seen; });
    s.AddTo(owner);

    source.OnNext(1);
    world.Destroy(&owner);
    source.OnNext(2);  // destruction happens at the end of the frame
    world.Frame(kFrame);
    source.OnNext(3);

    // Values 1 and 2 are counted; 3 arrives after the frame that carried out the destruction.
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(s.IsDisposed());
    EXPECT_EQ(source.ObserverCount(), 0u);
}

TEST_F(SubscriptionTest, AddToAComponentSurvivesItsDisablingButNotItsObjectsDestruction) {
    SceneObject& owner = world.CreateObject("owner");
    SceneObject& child = owner.CreateChild("child");
    auto& holder = child.AddComponent<Holder>();
    int ticks = 0;
    // The returned handle is dropped at once; the subscription still lives on, tied to holder.
    rx::EveryUpdate(world).Subscribe([&](const int64_t&) { ++ticks; }).AddTo(holder);

    holder.SetEnabled(false);
    child.SetActive(false);
    world.RunFrames(2, kFrame);
    EXPECT_EQ(ticks, 2);

    world.Destroy(&owner);  // the child goes with its parent
    world.Frame(kFrame);
    world.RunFrames(2, kFrame);
    // The frame that carries out the destruction still ticks once, so 2 + 1 = 3, and the two
    // frames after it add nothing.
    EXPECT_EQ(ticks, 3);
}

TEST_F(SubscriptionTest, AddToEndsWithAnUnloadedScene) {
    Subject<int> source;
    Scene& level = world.CreateScene("Level1", 1);
    source.Subscribe([](const int&) {}).AddTo(level.CreateRoot("owner"));
    world.UnloadScene(level);
    EXPECT_EQ(source.ObserverCount(), 0u);
}

TEST_F(SubscriptionTest, CompositeSubscriptionDisposesAllAtOnce) {
    Subject<int> source;
    int seen = 0;
    rx::CompositeSubscription all;
    all.Add(source.Subscribe([&](const int&) { ++seen; }));
    all.Add(source.Subscribe([&](const int&) { ++seen; }));
    all.Dispose();
    source.OnNext(1);
    EXPECT_EQ(seen, 0);
}
