/*
 * Checks the component that connects an event asset to a list of responses. Enabling it registers
 * it on the event, disabling it unregisters it, and a raise starts a timer that runs the response
 * in a later frame. MakeListener sets everything up on an inactive object and activates it last;
 * the tests then raise, step the world and compare the times stored in `responses`. Several tests
 * change the event or destroy the object while a registration or a timer is still open.
 */
#include "framework/events/BaseGameEventListener.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"

using namespace ZentroFramework::Events;
using platform::Ref;
using platform::SceneObject;

namespace {

class BaseGameEventListenerTest : public ::testing::Test {
protected:
    // An eighth of a second is exact in binary, so summed frame times can be compared with ==: 12
    // frames give exactly 1.5.
    static constexpr float kFrame = 0.125f;

    // A listener configured before it is first enabled, as content loading does.
    GameEventListener& MakeListener(GameEventBase<>* gameEvent, float startDuration = 0) {
        SceneObject& o = world.CreateObject("listener");
        o.SetActive(false);
        auto& listener = o.AddComponent<GameEventListener>();
        listener.SetEvent(gameEvent);
        listener.SetStartDuration(startDuration);
        // Storing the world time lets one comparison check both how often and when the response
        // ran.
        listener.MutableResponse().AddListener([this] { responses.push_back(world.Time().time); });
        o.SetActive(true);
        return listener;
    }

    // Must stay ahead of the two events, whose initializers create them from this world's assets.
    platform::World world;
    GameEvent& event = world.Assets().Create<GameEvent>("onGameStarted");
    GameEvent& other = world.Assets().Create<GameEvent>("onGameEnded");
    std::vector<double> responses;
};

}  // namespace

TEST_F(BaseGameEventListenerTest, AnEnabledListenerIsRegisteredOnceAndADisabledOneIsNot) {
    GameEventListener& listener = MakeListener(&event);
    EXPECT_EQ(event.ListenerCount(), 1u);

    listener.SetEnabled(false);
    EXPECT_EQ(event.ListenerCount(), 0u);
    event.Raise();
    world.Frame(kFrame);
    EXPECT_TRUE(responses.empty());

    listener.SetEnabled(true);
    listener.Owner().SetActive(false);
    listener.Owner().SetActive(true);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(BaseGameEventListenerTest, ARaiseInvokesTheResponseThroughAOneShotTimer) {
    MakeListener(&event);
    event.Raise();
    EXPECT_TRUE(responses.empty());  // not inside the raise
    world.Frame(kFrame);
    // Even with no delay the response waits for the next frame, which ends at 0.125.
    EXPECT_EQ(responses, (std::vector<double>{0.125}));
}

TEST_F(BaseGameEventListenerTest, EachRaiseGetsItsOwnDelayedResponse) {
    MakeListener(&event, 1.5f);
    event.Raise();
    // Four frames are 0.5 s, so the second response is due at 0.5 + 1.5 = 2.0. The first stays due
    // at 1.5; a shared timer would lose one of them.
    world.RunFrames(4, kFrame);
    event.Raise();
    world.RunFrames(20, kFrame);
    EXPECT_EQ(responses, (std::vector<double>{1.5, 2.0}));
}

TEST_F(BaseGameEventListenerTest, TheResponseRunsWiredCallbacksOnTheirTargets) {
    auto& target = world.Assets().Create<GameEvent>("forwarded");
    int forwarded = 0;
    target.AddListener(GameEvent::Action([&forwarded] { ++forwarded; }));
    GameEventListener& listener = MakeListener(&event);
    // The wired callback is a target plus an operation looked up by name, so running the response
    // raises `target`.
    listener.MutableResponse().AddWired(&target, GameEvent::StaticType().FindOperation("Raise"));

    event.Raise();
    world.Frame(kFrame);

    EXPECT_EQ(forwarded, 1);
}

TEST_F(BaseGameEventListenerTest, ADelayedResponseNeverReachesADestroyedListener) {
    GameEventListener& listener = MakeListener(&event, 0.5f);
    Ref<GameEventListener> ref(&listener);
    event.Raise();
    // The 0.5 s timer is still pending here. After the next frame the object is gone and `ref`
    // reads as empty.
    world.Destroy(&listener.Owner());
    world.Frame(kFrame);
    ASSERT_FALSE(ref);
    EXPECT_EQ(event.ListenerCount(), 0u);

    // Eight frames are one second, well past the delay. The second raise then checks that the
    // registration is gone as well as the timer.
    world.RunFrames(8, kFrame);
    event.Raise();
    world.RunFrames(8, kFrame);
    EXPECT_TRUE(responses.empty());
}

TEST_F(BaseGameEventListenerTest, AListenerWithoutAnEventNeitherRegistersNorUnregisters) {
    GameEventListener& listener = MakeListener(nullptr);
    listener.SetEnabled(false);
    listener.SetEnabled(true);
    EXPECT_EQ(event.ListenerCount(), 0u);

    // Registered on one event, then its event cleared: disabling leaves the registration in place.
    GameEventListener& cleared = MakeListener(&event);
    cleared.SetEvent(nullptr);
    cleared.SetEnabled(false);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(BaseGameEventListenerTest, RegisteringOnANewEventLeavesThePreviousOne) {
    GameEventListener& listener = MakeListener(&event);
    listener.SetEnabled(false);
    // Set while disabled, so the old registration is already gone and the next enabling goes
    // straight to `other`.
    listener.SetEvent(&other);
    listener.SetEnabled(true);
    EXPECT_EQ(event.ListenerCount(), 0u);
    EXPECT_EQ(other.ListenerCount(), 1u);

    // Switched while enabled: the next enabling moves the registration.
    listener.SetEvent(&event);
    // The listener still sits on `other` although its field names `event`. The off and on cycle
    // must drop that old registration, or both counts would be 1.
    listener.Owner().SetActive(false);
    listener.Owner().SetActive(true);
    EXPECT_EQ(other.ListenerCount(), 0u);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(BaseGameEventListenerTest, AListenerDestroyedWhileStillRegisteredIsTakenOffItsEvent) {
    // Its event was switched while it was enabled, so disabling it misses the event it is on.
    GameEventListener& listener = MakeListener(&event);
    listener.SetEvent(&other);
    // Destruction has to remove the registration the listener really holds, not the one its event
    // field names.
    world.Destroy(&listener.Owner());
    world.Frame(kFrame);

    EXPECT_EQ(event.ListenerCount(), 0u);
    event.Raise();  // must not reach the freed listener
    world.Frame(kFrame);
    EXPECT_TRUE(responses.empty());
}

TEST_F(BaseGameEventListenerTest, TheAuthoredFieldsAreRegistered) {
    const auto& type = GameEventListener::StaticType();
    // Fields are looked up by their registered spelling, leading underscore included.
    EXPECT_NE(type.FindField("startDuration"), nullptr);
    EXPECT_NE(type.FindField("_event"), nullptr);
    EXPECT_NE(type.FindField("_response"), nullptr);
    EXPECT_TRUE(type.IsA(DebuggableGameEventListener::StaticType()));
}
