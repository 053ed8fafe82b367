/*
 * Fixes the calling order and the list rules of an event that carries no value. A raise runs
 * listener objects last to first, then callbacks last to first, then stream subscribers in the
 * order they subscribed. The reactions append names to a shared log, which the tests compare as a
 * whole. Other tests change the lists from inside a raise, add duplicates and empty entries, or
 * call the operations by name through reflection.
 */
#include "framework/events/GameEventBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/reflect/TypeInfo.h"

using namespace ZentroFramework::Events;
using Log = std::vector<std::string>;

namespace {

// A listener object that logs its name and may run an extra reaction.
struct NamedListener : IGameEventListener<> {
    NamedListener(Log& out, std::string label) : log(out), name(std::move(label)) {}
    void OnEventRaised() override {
        log.push_back(name);
        // Runs after the name is logged, so a listener that removes itself still appears for the
        // current raise.
        if (reaction) reaction();
    }
    Log& log;
    std::string name;
    std::function<void()> reaction;
};

class GameEventBaseTest : public ::testing::Test {
protected:
    // Two calls with the same name give two different callbacks; only copies of one callback count
    // as equal.
    GameEvent::Action Callback(const std::string& name) {
        return GameEvent::Action([this, name] { log.push_back(name); });
    }

    platform::World world;
    GameEvent& event = world.Assets().Create<GameEvent>("onSomething");
    Log log;
};

}  // namespace

TEST_F(GameEventBaseTest, RaiseCallsListenersLastToFirstThenCallbacksLastToFirstThenStreams) {
    NamedListener a(log, "A"), b(log, "B"), c(log, "C");
    event.AddListener(&a);
    event.AddListener(&b);
    event.AddListener(&c);
    event.AddListener(Callback("cb1"));
    event.AddListener(Callback("cb2"));
    auto s1 = event.Subscribe([this](const Unit&) { log.push_back("stream1"); });
    // Subscribing through the observable joins the same stream as subscribing directly, so
    // "stream2" simply follows "stream1".
    auto s2 = event.AsObservable().Subscribe([this](const Unit&) { log.push_back("stream2"); });

    event.Raise();

    EXPECT_EQ(log, (Log{"C", "B", "A", "cb2", "cb1", "stream1", "stream2"}));
}

TEST_F(GameEventBaseTest, AListenerRemovingItselfDuringTheRaiseDoesNotStopTheOthers) {
    NamedListener a(log, "A"), b(log, "B"), c(log, "C");
    event.AddListener(&a);
    event.AddListener(&b);
    event.AddListener(&c);
    // B removes itself from the middle of the list, after C has run and before A. A must still be
    // called, and the second raise must give only C and A.
    b.reaction = [&] { event.RemoveListener(&b); };

    event.Raise();
    EXPECT_EQ(log, (Log{"C", "B", "A"}));
    log.clear();
    event.Raise();
    EXPECT_EQ(log, (Log{"C", "A"}));
}

TEST_F(GameEventBaseTest, ACallbackRemovingItselfDuringTheRaiseDoesNotStopTheOthers) {
    // Declared before it is assigned because the lambda needs the callback itself to remove it.
    // The capture is by reference, so the raise sees the assigned value.
    GameEvent::Action self;
    self = GameEvent::Action([&] {
        log.push_back("self");
        event.RemoveListener(self);
    });
    event.AddListener(Callback("first"));
    event.AddListener(self);
    event.AddListener(Callback("last"));

    event.Raise();
    event.Raise();

    EXPECT_EQ(log, (Log{"last", "self", "first", "last", "first"}));
}

TEST_F(GameEventBaseTest, AListenerAddedDuringTheRaiseIsNotVisitedByIt) {
    NamedListener a(log, "A"), late(log, "late");
    event.AddListener(&a);
    // `late` joins behind A, and the raise moves towards the front, so it is not met this time. In
    // the second raise it runs first; A then adds it again, which changes nothing.
    a.reaction = [&] { event.AddListener(&late); };

    event.Raise();
    EXPECT_EQ(log, (Log{"A"}));
    log.clear();
    event.Raise();
    EXPECT_EQ(log, (Log{"late", "A"}));
}

TEST_F(GameEventBaseTest, RemoveAllEmptiesListenersAndCallbacksButKeepsStreams) {
    NamedListener a(log, "A");
    event.AddListener(&a);
    event.AddListener(Callback("cb"));
    auto s = event.Subscribe([this](const Unit&) { log.push_back("stream"); });

    event.RemoveAll();
    event.Raise();

    EXPECT_EQ(event.ListenerCount(), 0u);
    EXPECT_EQ(event.ActionCount(), 0u);
    EXPECT_EQ(log, (Log{"stream"}));
}

TEST_F(GameEventBaseTest, AddingTwiceHasNoEffectAndRemovingWhatIsAbsentHasNoEffect) {
    NamedListener a(log, "A"), absent(log, "absent");
    GameEvent::Action cb = Callback("cb");
    event.AddListener(&a);
    event.AddListener(&a);
    event.AddListener(cb);
    event.AddListener(GameEvent::Action(cb));  // a copy is the same callback
    event.RemoveListener(&absent);
    event.RemoveListener(Callback("cb"));  // made separately: a different callback
    // The cast selects the overload for listener objects. A null listener and an empty callback
    // are both ignored, as the counts below show.
    event.AddListener(static_cast<IGameEventListener<>*>(nullptr));
    event.AddListener(GameEvent::Action());

    EXPECT_EQ(event.ListenerCount(), 1u);
    EXPECT_EQ(event.ActionCount(), 1u);
    event.Raise();
    EXPECT_EQ(log, (Log{"A", "cb"}));

    event.RemoveListener(&a);
    event.RemoveListener(cb);
    event.Raise();
    // Still the two entries from the earlier raise, since both reactions have been removed.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(GameEventBaseTest, ADisposedStreamSubscriptionIsNoLongerNotified) {
    int streamed = 0;
    auto s = event.Subscribe([&](const Unit&) { ++streamed; });
    event.Raise();
    s.Dispose();
    event.Raise();
    EXPECT_EQ(streamed, 1);
}

TEST_F(GameEventBaseTest, RaiseAndRemoveAllAreOperationsContentCanWire) {
    const auto& type = GameEvent::StaticType();
    const auto* raise = type.FindOperation("Raise");
    ASSERT_NE(raise, nullptr);
    NamedListener a(log, "A");
    event.AddListener(&a);

    // The operation gets the event as its target and no arguments. This call logs "A"; after
    // RemoveAll the same call finds nobody to notify.
    raise->invoke(event, {});
    type.FindOperation("RemoveAll")->invoke(event, {});
    raise->invoke(event, {});

    EXPECT_EQ(log, (Log{"A"}));
    // The text form of an event without a value is the name it was created with.
    EXPECT_EQ(event.ToString(), "onSomething");
}
