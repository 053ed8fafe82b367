/*
 * Checks the streams that a World drives: a tick per frame, a one-shot timer and a polled value.
 * Each test subscribes, steps the world by hand in frames of 0.125 s, and compares what arrived
 * with the expected frame numbers or times. Disposal is tested by stepping further frames
 * afterwards and expecting silence.
 */
#include "platform/reactive/Streams.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/reactive/Subject.h"

using namespace platform;
using platform::rx::Subject;
using platform::rx::Subscription;
using platform::rx::Unit;

namespace {

class StreamsTest : public ::testing::Test {
protected:
    // Frames of an exact binary length, so due times land on frame boundaries.
    static constexpr float kFrame = 0.125f;
    World world;
};

}  // namespace

// Frame numbers start at 1: the first frame run after subscribing is already counted when its tick
// arrives.
TEST_F(StreamsTest, EveryUpdateTicksOncePerFrameWithTheFrameNumberUntilDisposed) {
    std::vector<int64_t> ticks;
    Subscription s = rx::EveryUpdate(world).Subscribe([&](const int64_t& frame) { ticks.push_back(frame); });
    world.RunFrames(3, kFrame);
    s.Dispose();
    world.RunFrames(2, kFrame);
    EXPECT_EQ(ticks, (std::vector<int64_t>{1, 2, 3}));
}

// Frames 1 and 2 come before the start and are dropped, 3 to 5 pass, and the end completes the
// stream. The second start must not reopen it, which is why neither subject has an observer left.
TEST_F(StreamsTest, AFrameTickBetweenAStartAndAnEndEvent) {
    // The racers' shape: tick every frame from the first start until the end.
    Subject<Unit> started;
    Subject<Unit> ended;
    std::vector<int64_t> ticks;
    rx::EveryUpdate(world)
        .SkipUntil(started.AsObservable())
        .TakeUntil(ended.AsObservable())
        .Subscribe([&](const int64_t& frame) { ticks.push_back(frame); });

    world.RunFrames(2, kFrame);
    started.OnNext({});
    world.RunFrames(3, kFrame);
    ended.OnNext({});
    world.RunFrames(2, kFrame);
    started.OnNext({});
    world.RunFrames(2, kFrame);

    EXPECT_EQ(ticks, (std::vector<int64_t>{3, 4, 5}));
    EXPECT_EQ(started.ObserverCount(), 0u);
    EXPECT_EQ(ended.ObserverCount(), 0u);
}

// 0.375 s is exactly three frames. Running eight leaves time for a second firing, at 0.75, to show
// up if the timer repeated.
TEST_F(StreamsTest, TimerSendsOnceAfterItsSecondsThenCompletes) {
    std::vector<double> fired;
    int completed = 0;
    rx::Timer(world, 0.375f)
        .Subscribe([&](const int64_t&) { fired.push_back(world.Time().time); }, [&] { ++completed; });
    world.RunFrames(8, kFrame);
    EXPECT_EQ(fired, (std::vector<double>{0.375}));
    EXPECT_EQ(completed, 1);
}

// The timer is disposed at 0.125, halfway to its due time. The further frames reach 0.625, so a
// timer that was still armed would have fired.
TEST_F(StreamsTest, ADisposedTimerNeverFires) {
    int fired = 0;
    Subscription s = rx::Timer(world, 0.25f).Subscribe([&](const int64_t&) { ++fired; });
    world.Frame(kFrame);
    s.Dispose();
    world.RunFrames(4, kFrame);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(world.Timers().PendingCount(), 0u);
}

// The first value arrives during Subscribe, hence frame 0. Polling in frame 1 finds no change, 2
// is seen in frame 2, and 4 in frame 5. Frame 4 sends nothing, because the value is back at the
// one last sent when it is read.
TEST_F(StreamsTest, EveryValueChangedSendsTheFirstValueThenOnlyChanges) {
    int value = 1;
    std::vector<std::pair<int, int64_t>> seen;
    Subscription s = rx::EveryValueChanged<int>(world, [&value] { return value; }).Subscribe([&](const int& v) {
        seen.emplace_back(v, world.Time().frameCount);
    });
    world.Frame(kFrame);
    value = 2;
    world.Frame(kFrame);
    world.Frame(kFrame);
    value = 3;
    value = 2;  // changed and back within one frame: no change seen
    world.Frame(kFrame);
    value = 4;
    world.Frame(kFrame);
    s.Dispose();
    value = 5;
    world.Frame(kFrame);

    EXPECT_EQ(seen, (std::vector<std::pair<int, int64_t>>{{1, 0}, {2, 2}, {4, 5}}));
}
