/*
 * Checks which reactions a typed event runs, and in what order, when it is raised with or without
 * a value. Listener objects, callbacks and stream subscriptions append labels to one shared log,
 * so comparing the log checks both the choice and the sequence. Further tests cover duplicates,
 * removal during a raise, the text form and raising by operation name.
 */
#include "framework/events/TypedGameEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

using namespace ZentroFramework::Events;
using Log = std::vector<std::string>;

namespace {

struct PlainListener : IGameEventListener<> {
    // The log is held by reference and must outlive the listener; here the fixture owns it and the
    // listeners are locals of a test body.
    explicit PlainListener(Log& out, std::string label) : log(out), name(std::move(label)) {}
    void OnEventRaised() override { log.push_back(name); }
    Log& log;
    std::string name;
};

struct IntListener : IGameEventListener<int32_t> {
    explicit IntListener(Log& out, std::string label) : log(out), name(std::move(label)) {}
    void OnEventRaised(const int32_t& v) override { log.push_back(name + ":" + std::to_string(v)); }
    Log& log;
    std::string name;
};

class TypedGameEventsTest : public ::testing::Test {
protected:
    platform::World world;
    IntGameEvent& event = world.Assets().Create<IntGameEvent>("onLevelPassed");
    Log log;
};

}  // namespace

TEST_F(TypedGameEventsTest, RaisingWithAValueReachesTypedAndPlainReactionsButNotThePlainStream) {
    IntListener typed1(log, "typed1"), typed2(log, "typed2");
    PlainListener plain1(log, "plain1"), plain2(log, "plain2");
    event.AddListener(&typed1);
    event.AddListener(&typed2);
    event.AddListener(&plain1);
    event.AddListener(&plain2);
    // Naming TypedAction or Action picks the AddListener overload, since the two differ in whether
    // the callback takes the value.
    event.AddListener(
        IntGameEvent::TypedAction([this](const int32_t& v) { log.push_back("typedCb1:" + std::to_string(v)); }));
    event.AddListener(
        IntGameEvent::TypedAction([this](const int32_t& v) { log.push_back("typedCb2:" + std::to_string(v)); }));
    event.AddListener(IntGameEvent::Action([this] { log.push_back("plainCb1"); }));
    event.AddListener(IntGameEvent::Action([this] { log.push_back("plainCb2"); }));
    // The returned subscriptions are kept in variables so that they last through the raise below.
    auto typedStream = event.Subscribe([this](const int32_t& v) { log.push_back("typedStream:" + std::to_string(v)); });
    auto typedObservable = event.AsTypedObservable().Subscribe(
        [this](const int32_t& v) { log.push_back("typedObservable:" + std::to_string(v)); });
    // The explicit std::function over Unit selects the plain stream, where a lambda taking an
    // int32_t selected the typed one above.
    auto plainStream =
        event.Subscribe(std::function<void(const Unit&)>([this](const Unit&) { log.push_back("plainStream"); }));

    event.Raise(5);

    // Within each group of listeners or callbacks the latest added runs first, so typed2 precedes
    // typed1. The groups run as typed listeners, plain listeners, typed callbacks, plain
    // callbacks, then the typed streams in order of subscription. The plain stream adds nothing
    // when a value is raised.
    EXPECT_EQ(log, (Log{"typed2:5", "typed1:5", "plain2", "plain1", "typedCb2:5", "typedCb1:5", "plainCb2", "plainCb1",
                        "typedStream:5", "typedObservable:5"}));
}

TEST_F(TypedGameEventsTest, ParameterlessRaiseOnATypedEventRunsOnlyThePlainReactions) {
    IntListener typed(log, "typed");
    PlainListener plain(log, "plain");
    event.AddListener(&typed);
    event.AddListener(&plain);
    event.AddListener(IntGameEvent::TypedAction([this](const int32_t&) { log.push_back("typedCb"); }));
    event.AddListener(IntGameEvent::Action([this] { log.push_back("plainCb"); }));
    auto typedStream = event.Subscribe([this](const int32_t&) { log.push_back("typedStream"); });
    auto plainStream = event.AsObservable().Subscribe([this](const Unit&) { log.push_back("plainStream"); });

    event.Raise();

    // Here the plain stream does run, and the typed listener, callback and stream stay silent
    // because there is no value to hand them.
    EXPECT_EQ(log, (Log{"plain", "plainCb", "plainStream"}));
}

TEST_F(TypedGameEventsTest, TypedListsFollowTheContainsRules) {
    IntListener typed(log, "typed"), absent(log, "absent");
    // The callback is kept in a variable because adding it twice and removing it must refer to the
    // same action.
    IntGameEvent::TypedAction cb([this](const int32_t&) { log.push_back("cb"); });
    event.AddListener(&typed);
    event.AddListener(&typed);
    event.AddListener(cb);
    event.AddListener(cb);
    // Removing a listener that was never added leaves the lists as they were, and each double add
    // above counts once.
    event.RemoveListener(&absent);
    EXPECT_EQ(event.TypedListenerCount(), 1u);
    EXPECT_EQ(event.TypedActionCount(), 1u);

    // One removal is enough even after two adds, as the second add stored nothing.
    event.RemoveListener(&typed);
    event.RemoveListener(cb);
    event.Raise(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(TypedGameEventsTest, ATypedListenerRemovingItselfDoesNotStopTheOthers) {
    struct SelfRemoving : IGameEventListener<int32_t> {
        IntGameEvent* event = nullptr;
        int calls = 0;
        void OnEventRaised(const int32_t&) override {
            ++calls;
            event->RemoveListener(this);
        }
    } self;
    self.event = &event;
    IntListener first(log, "first"), last(log, "last");
    event.AddListener(&first);
    // The self-removing listener sits between the others, so its removal changes the list in the
    // middle of the walk from last to first.
    event.AddListener(&self);
    event.AddListener(&last);

    event.Raise(2);
    event.Raise(3);

    EXPECT_EQ(self.calls, 1);
    // Both neighbours hear both raises, while the removed listener counts the 2 but not the 3.
    EXPECT_EQ(log, (Log{"last:2", "first:2", "last:3", "first:3"}));
}

TEST_F(TypedGameEventsTest, TextFormNamesThePayloadType) {
    struct Case {
        const GameEventBase<>* event;
        const char* expected;
    };
    auto& assets = world.Assets();
    // The expected names are not the C++ ones: int32_t shows as Int32, float as Single and the
    // unsigned 64-bit type as UInt64.
    const Case cases[] = {
        {&event, "GameEventBase<Int32>"},
        {&assets.Create<FloatGameEvent>("f"), "GameEventBase<Single>"},
        {&assets.Create<BoolGameEvent>("b"), "GameEventBase<Boolean>"},
        {&assets.Create<StringGameEvent>("s"), "GameEventBase<String>"},
        {&assets.Create<ULongGameEvent>("u"), "GameEventBase<UInt64>"},
        {&assets.Create<Vector3GameEvent>("v"), "GameEventBase<Vector3>"},
        {&assets.Create<QuaternionGameEvent>("q"), "GameEventBase<Quaternion>"},
        {&assets.Create<GameObjectGameEvent>("g"), "GameEventBase<GameObject>"},
        {&assets.Create<TransformGameEvent>("t"), "GameEventBase<Transform>"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.event->ToString(), c.expected);
}

TEST_F(TypedGameEventsTest, ContentRaisesATypedEventThroughItsRaiseValueOperation) {
    IntListener typed(log, "typed");
    event.AddListener(&typed);
    const auto* op = IntGameEvent::StaticType().FindOperation("RaiseValue");
    ASSERT_NE(op, nullptr);

    // The operation receives its argument as a reflected Value, the same form that wiring uses,
    // and must unpack it to the int32_t payload.
    const platform::reflect::Value args[] = {8};
    op->invoke(event, args);

    EXPECT_EQ(log, (Log{"typed:8"}));
}
