/*
 * Checks how a typed event's value travels through a listener component to its responses, at once
 * or after a delay. The fixture makes listeners whose two responses write to a shared log, and the
 * second also records the world time. Tests raise the event and step the world by fixed frames,
 * since responses are read after a frame has run. Listener counts on the event show when a
 * component has registered or left.
 */
#include "framework/events/TypedGameEventListeners.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"

using namespace ZentroFramework::Events;
using platform::Ref;
using platform::SceneObject;

namespace {

class TypedGameEventListenersTest : public ::testing::Test {
protected:
    // One eighth of a second is exact in binary, so summed frame times can be compared for
    // equality with 1.5 and 2.0.
    static constexpr float kFrame = 0.125f;

    IntGameEventListener& MakeListener(IntGameEvent* gameEvent, float startDuration) {
        SceneObject& o = world.CreateObject("listener");
        // The event and delay are set while the object is inactive, because registration follows
        // activation and needs the event in place.
        o.SetActive(false);
        auto& listener = o.AddComponent<IntGameEventListener>();
        listener.SetEvent(gameEvent);
        listener.SetStartDuration(startDuration);
        // The base's `_response` is authored content; reach it as content loading does.
        auto* field = IntGameEventListener::StaticType().FindField("_response");
        // The accessor gives an untyped address, and the cast is not checked at run time. The
        // list's int32_t must therefore match the payload of IntGameEventListener.
        auto* baseResponse =
            static_cast<platform::CallbackList<int32_t>*>(field->address(static_cast<platform::Object*>(&listener)));
        baseResponse->AddListener([this](int32_t v) { log.push_back("_response:" + std::to_string(v)); });
        listener.MutableResponse().AddListener([this](int32_t v) {
            log.push_back("response:" + std::to_string(v));
            timed.emplace_back(v, world.Time().time);
        });
        o.SetActive(true);
        return listener;
    }

    platform::World world;
    IntGameEvent& event = world.Assets().Create<IntGameEvent>("onLevelPassed");
    std::vector<std::string> log;
    std::vector<std::pair<int32_t, double>> timed;
};

}  // namespace

TEST_F(TypedGameEventListenersTest, TheValueReachesTheBaseResponseThenTheListenersOwnResponse) {
    MakeListener(&event, 0);
    EXPECT_EQ(event.TypedListenerCount(), 1u);
    // A typed listener is counted apart from the plain ones, so the plain count stays at zero.
    EXPECT_EQ(event.ListenerCount(), 0u);

    event.Raise(5);
    world.Frame(kFrame);

    EXPECT_EQ(log, (std::vector<std::string>{"_response:5", "response:5"}));
}

TEST_F(TypedGameEventListenersTest, TwoRaisesWithinTheDelayGiveTwoResponsesEachWithItsOwnValue) {
    MakeListener(&event, 1.5f);
    event.Raise(5);
    world.RunFrames(4, kFrame);  // 0.5 s later
    event.Raise(7);
    // The raises at 0 and 0.5 s fall due at 1.5 and 2.0 s. These frames bring the clock to 15 *
    // 0.125 = 1.875 s, so the 7 is still waiting, and one more frame reaches 2.0 s.
    world.RunFrames(11, kFrame);
    EXPECT_EQ(timed, (std::vector<std::pair<int32_t, double>>{{5, 1.5}}));
    world.Frame(kFrame);
    EXPECT_EQ(timed, (std::vector<std::pair<int32_t, double>>{{5, 1.5}, {7, 2.0}}));
}

TEST_F(TypedGameEventListenersTest, AParameterlessRaiseDoesNotReachATypedListener) {
    MakeListener(&event, 0);
    event.Raise();
    world.Frame(kFrame);
    EXPECT_TRUE(log.empty());
}

TEST_F(TypedGameEventListenersTest, ADelayedResponseNeverReachesADestroyedListener) {
    IntGameEventListener& listener = MakeListener(&event, 1.5f);
    // The Ref turns false once its object is destroyed, so the test can confirm this without
    // touching the old reference.
    Ref<IntGameEventListener> ref(&listener);
    event.Raise(5);
    world.Frame(kFrame);
    world.Destroy(&listener.Owner());
    world.Frame(kFrame);
    ASSERT_FALSE(ref);
    EXPECT_EQ(event.TypedListenerCount(), 0u);

    // Two more seconds carry the clock past the 1.5 s at which the pending response was due.
    world.RunFrames(16, kFrame);
    EXPECT_TRUE(log.empty());
}

TEST_F(TypedGameEventListenersTest, DisablingUnregistersAndAMissingEventIsSkipped) {
    IntGameEventListener& listener = MakeListener(&event, 0);
    listener.SetEnabled(false);
    EXPECT_EQ(event.TypedListenerCount(), 0u);
    event.Raise(1);
    world.Frame(kFrame);
    EXPECT_TRUE(log.empty());

    IntGameEventListener& orphan = MakeListener(nullptr, 0);
    // Switching a listener without an event off and on takes it through both unregistering and
    // registering with null.
    orphan.SetEnabled(false);
    orphan.SetEnabled(true);
    EXPECT_EQ(event.TypedListenerCount(), 0u);
}

TEST_F(TypedGameEventListenersTest, EveryTypedEventHasAListenerNamedAfterIt) {
    const char* names[] = {"BoolGameEventListener",      "ByteGameEventListener",       "SByteGameEventListener",
                           "CharGameEventListener",      "ShortGameEventListener",      "UShortGameEventListener",
                           "IntGameEventListener",       "UIntGameEventListener",       "LongGameEventListener",
                           "ULongGameEventListener",     "FloatGameEventListener",      "DoubleGameEventListener",
                           "StringGameEventListener",    "Vector2GameEventListener",    "Vector3GameEventListener",
                           "Vector4GameEventListener",   "QuaternionGameEventListener", "GameObjectGameEventListener",
                           "TransformGameEventListener", "ObjectGameEventListener"};
    for (const char* name : names) {
        const auto* type = platform::reflect::TypeRegistry::Instance().Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_NE(type->FindField("response"), nullptr) << name;
        EXPECT_NE(type->FindField("_event"), nullptr) << name;
    }
}
