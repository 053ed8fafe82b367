// Stream operators, with delays driven by the world's frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Streams.h"
#include "platform/reactive/Subject.h"

using namespace platform;
using platform::rx::Subject;
using platform::rx::Subscription;
using platform::rx::Unit;

namespace {

// The world's frame loop is the only clock here: delayed values move on when a test steps the
// world, so no test waits on real time. A new fixture object is built for each test, so time
// starts at 0 in each.
class ObservableOperatorsTest : public ::testing::Test {
protected:
    // Frames of an exact binary length, so due times land on frame boundaries.
    static constexpr float kFrame = 0.125f;
    World world;
};

}  // namespace

// Value 1 is pushed at 0 and is due at 0.5, the fourth frame of 0.125 s. Value 2 is pushed after
// two frames, at 0.25, and so is due at 0.75. The check in the middle runs at 0.25, when neither
// is due; six more frames take the clock to 1.0, past both.
TEST_F(ObservableOperatorsTest, DelayPassesEachValueItsSecondsLater) {
    Subject<int> source;
    std::vector<std::pair<int, double>> seen;
    source.AsObservable().Delay(world, 0.5f).Subscribe([&](const int& v) { seen.emplace_back(v, world.Time().time); });

    source.OnNext(1);
    world.RunFrames(2, kFrame);
    source.OnNext(2);
    EXPECT_TRUE(seen.empty());
    world.RunFrames(6, kFrame);

    EXPECT_EQ(seen, (std::vector<std::pair<int, double>>{{1, 0.5}, {2, 0.75}}));
}

// Disposing has to undo two things: the hold on the source, seen in its observer count, and the
// value already waiting in the world's timers. Four frames reach 0.5 s, well past the 0.25 s due
// time, so a delivery that was still pending would show.
TEST_F(ObservableOperatorsTest, DelayDropsPendingValuesWhenDisposed) {
    Subject<int> source;
    int seen = 0;
    Subscription s = source.AsObservable().Delay(world, 0.25f).Subscribe([&](const int&) { ++seen; });
    source.OnNext(1);
    s.Dispose();
    world.RunFrames(4, kFrame);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(source.ObserverCount(), 0u);
}

TEST_F(ObservableOperatorsTest, SkipUntilDropsValuesUntilTheTriggerFires) {
    Subject<int> source;
    Subject<Unit> trigger;
    std::vector<int> seen;
    source.AsObservable().SkipUntil(trigger.AsObservable()).Subscribe([&](const int& v) { seen.push_back(v); });

    source.OnNext(1);
    trigger.OnNext({});
    source.OnNext(2);
    // A second trigger changes nothing: the gate stays open and 3 still passes.
    trigger.OnNext({});
    source.OnNext(3);

    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
    EXPECT_EQ(trigger.ObserverCount(), 0u);  // it listens to the trigger only until it opens
}

// The second trigger must not complete the stream again, so the completion count stays at 1.
// Completion also has to release both subscriptions, or the source would go on holding the
// observer of a finished stream.
TEST_F(ObservableOperatorsTest, TakeUntilPassesValuesUntilTheTriggerThenCompletesAndLetsGo) {
    Subject<int> source;
    Subject<Unit> trigger;
    std::vector<int> seen;
    int completed = 0;
    source.AsObservable()
        .TakeUntil(trigger.AsObservable())
        .Subscribe([&](const int& v) { seen.push_back(v); }, [&] { ++completed; });

    source.OnNext(1);
    trigger.OnNext({});
    source.OnNext(2);
    trigger.OnNext({});

    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(source.ObserverCount(), 0u);
    EXPECT_EQ(trigger.ObserverCount(), 0u);
}

// The trigger fires while the stream is still being subscribed. The stream must therefore complete
// during Subscribe and end up with no hold on the source, so the later push of 1 finds no
// observer.
TEST_F(ObservableOperatorsTest, TakeUntilATriggerThatFiredBeforeTheSourceSendsNothing) {
    Subject<int> source;
    std::vector<int> seen;
    int completed = 0;
    auto alreadyFired = rx::EveryValueChanged<int>(world, [] { return 1; });  // sends at once
    source.AsObservable()
        .TakeUntil(alreadyFired)
        .Subscribe([&](const int& v) { seen.push_back(v); }, [&] { ++completed; });

    source.OnNext(1);
    world.RunFrames(2, kFrame);

    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(source.ObserverCount(), 0u);
}

TEST_F(ObservableOperatorsTest, TakeUntilATriggerFiredWhileTheSourceSubscribesLetsTheSourceGo) {
    // The source sends at once, and its first value fires the trigger.
    Subject<Unit> trigger;
    int reads = 0;
    // The getter returns a new number on each read, so each polled frame would count as a change.
    // If the polling outlived the trigger, three frames would raise both the read count and the
    // values seen.
    auto source = rx::EveryValueChanged<int>(world, [&reads] { return ++reads; });
    std::vector<int> seen;
    source.TakeUntil(trigger.AsObservable()).Subscribe([&](const int& v) {
        seen.push_back(v);
        trigger.OnNext({});
    });

    world.RunFrames(3, kFrame);

    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(reads, 1);  // the source's frame tick ended with the trigger
}

// Trace of the input: dropping repeats leaves 2 3 4 5 6 8 10, the even filter leaves 2 4 6 8 10,
// and Take(3) passes the first three as text. The third value completes the stream and releases
// the source, so 8 and 10 reach nobody.
TEST_F(ObservableOperatorsTest, WhereSelectTakeAndDistinctUntilChangedShapeTheStream) {
    Subject<int> source;
    std::vector<std::string> seen;
    int completed = 0;
    source.AsObservable()
        .DistinctUntilChanged()
        .Where([](const int& v) { return v % 2 == 0; })
        .Select([](const int& v) { return "#" + std::to_string(v); })
        .Take(3)
        .Subscribe([&](const std::string& v) { seen.push_back(v); }, [&] { ++completed; });

    for (int v : {2, 2, 3, 4, 4, 5, 6, 8, 10}) source.OnNext(v);

    EXPECT_EQ(seen, (std::vector<std::string>{"#2", "#4", "#6"}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(source.ObserverCount(), 0u);
}
