// Raising an event or pushing into a subject must not touch the heap once everything is subscribed.
// This file replaces the global allocation functions for the whole test binary; they count only while a
// CountingScope is open and otherwise just forward to malloc/free. Under AddressSanitizer the replacement is left
// out, so that its own new/delete checks keep covering every test, and the counting tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "framework/events/BaseGameEventListener.h"
#include "framework/events/GameEventBase.h"
#include "framework/events/TypedGameEventListeners.h"
#include "framework/events/TypedGameEvents.h"
#include "platform/core/TimerQueue.h"
#include "platform/core/World.h"
#include "platform/reactive/Subject.h"
#include "platform/reflect/TypeBuilder.h"

#if defined(__SANITIZE_ADDRESS__)
// The macro is defined in both branches, as 0 or 1, because it is used in #if and also as an
// ordinary expression inside SKIP_WITHOUT_COUNTING.
#define RACER_COUNT_ALLOCATIONS 0
#else
#define RACER_COUNT_ALLOCATIONS 1
#endif

namespace {

// Shared by the replaced allocation functions and CountingScope. These are plain variables without
// synchronisation, so the counted code has to run on one thread.
bool g_counting = false;
long g_allocations = 0;
int* volatile g_sink = nullptr;  // keeps the probe allocation from being optimised away

#if RACER_COUNT_ALLOCATIONS
// A request for zero bytes becomes one byte, because malloc(0) may return null while operator new
// must return a usable pointer on success. A null result means failure; the callers decide whether
// that becomes an exception.
void* Allocate(std::size_t size) {
    if (g_counting) ++g_allocations;
    return std::malloc(size == 0 ? 1 : size);
}

// Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at
// alignment 32 gives (40 + 31) / 32 * 32 = 64. Size zero rounds to zero and is then raised to one
// full alignment unit.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (g_counting) ++g_allocations;
    auto align = static_cast<std::size_t>(alignment);
    std::size_t rounded = (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

// Out of line, so the compiler does not pair the replaced operator new with a bare free.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
#endif

// Counts the allocations made while it is open.
class CountingScope {
public:
    // Clears the total before counting starts, so each scope begins at zero. The state is global,
    // so scopes must not overlap: opening a second would wipe the first one's total.
    CountingScope() {
        g_allocations = 0;
        g_counting = true;
    }
    // Ends counting even when a test leaves before calling Stop, so later allocations elsewhere in
    // the binary are not counted.
    ~CountingScope() { g_counting = false; }
    // Copying is barred because the destructor of a copy would switch counting off while the first
    // scope was still in use.
    CountingScope(const CountingScope&) = delete;
    CountingScope& operator=(const CountingScope&) = delete;
    // Call this before the expectations: the test framework may allocate while it checks and
    // reports, and that must not enter the total. The destructor later clears the same flag again,
    // which has no effect.
    long Stop() {
        g_counting = false;
        return g_allocations;
    }
};

}  // namespace

#if RACER_COUNT_ALLOCATIONS
// The throwing forms turn a null result into std::bad_alloc, since their callers do not check for
// null. Array and aligned forms are replaced too, so that containers and over-aligned types are
// counted as well.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
// The nothrow forms hand the null straight back, which is how they report failure.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
// One release function serves each form of delete, because memory from both malloc and
// aligned_alloc goes back through free. The size and alignment arguments are not needed for that.
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
#endif

namespace {

using namespace ZentroFramework::Events;

// Keeps a bare counter, so the listener itself never allocates. A listener that stored what it
// received would add its own allocations to the ones being measured.
struct CountingListener : IGameEventListener<> {
    int calls = 0;
    void OnEventRaised() override { ++calls; }
};

// Sums the values instead of counting calls, so a lost or altered payload shows up in the total.
struct CountingIntListener : IGameEventListener<int32_t> {
    int sum = 0;
    void OnEventRaised(const int32_t& value) override { sum += value; }
};

}  // namespace

namespace raise_allocation_test {

/// A wiring target for listener responses: counts parameterless calls and sums 64-bit values.
class Tally : public platform::Component {
    RACER_OBJECT(Tally, platform::Component)

public:
    void Count() { ++calls; }
    void Add(int64_t value) { sum += value; }
    int calls = 0;
    int64_t sum = 0;
};

}  // namespace raise_allocation_test

// Registers the operations under the names that the tests pass to FindOperation; a changed name
// here must be changed there too.
RACER_DEFINE_TYPE(raise_allocation_test::Tally, "RaiseAllocationTestTally") {
    type.Operation("Count", &raise_allocation_test::Tally::Count);
    type.Operation("Add", &raise_allocation_test::Tally::Add);
}

namespace {

using raise_allocation_test::Tally;

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so a helper function
// would return only from itself and the test would carry on.
#define SKIP_WITHOUT_COUNTING() \
    if (!RACER_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocation counting is off under AddressSanitizer"

}  // namespace

// A check on the measuring itself. Without it, the zero counts expected below would also be met if
// the replaced operator new were not in use at all.
TEST(RaiseAllocationTest, TheCounterSeesAllocations) {
    SKIP_WITHOUT_COUNTING();
    CountingScope scope;
    g_sink = new int(3);
    long count = scope.Stop();
    delete g_sink;
    EXPECT_EQ(count, 1);
}

// Covers four kinds of receiver on one event: listener objects, actions, a direct subscription and
// a filtered stream. With the warm-up there are 101 raises. The two actions add 1 + 2 per raise,
// giving 303, and the two subscriptions add one each, giving 202.
TEST(RaiseAllocationTest, RaisingAGameEventAllocatesNothingInTheSteadyState) {
    SKIP_WITHOUT_COUNTING();
    platform::World world;
    auto& event = world.Assets().Create<GameEvent>("event");
    CountingListener listeners[3];
    for (auto& l : listeners) event.AddListener(&l);
    int calls = 0;
    GameEvent::Action first([&calls] { ++calls; });
    GameEvent::Action second([&calls] { calls += 2; });
    event.AddListener(first);
    event.AddListener(second);
    int streamed = 0;
    auto direct = event.Subscribe([&streamed](const Unit&) { ++streamed; });
    auto shaped = event.AsObservable().Where([](const Unit&) { return true; }).Subscribe([&streamed](const Unit&) {
        ++streamed;
    });
    event.Raise();  // warm-up

    CountingScope scope;
    for (int i = 0; i < 100; ++i) event.Raise();
    long allocations = scope.Stop();

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(listeners[0].calls, 101);
    EXPECT_EQ(calls, 303);
    EXPECT_EQ(streamed, 202);
}

// The parameterless listener is attached to the int event as well and must be called on each
// raise. The typed listener sums 1 + 100 * 5 = 501; the action and the subscription share one sum,
// which is twice that, 1002.
TEST(RaiseAllocationTest, RaisingATypedEventAllocatesNothingInTheSteadyState) {
    SKIP_WITHOUT_COUNTING();
    platform::World world;
    auto& event = world.Assets().Create<IntGameEvent>("event");
    CountingIntListener typed;
    CountingListener plain;
    event.AddListener(&typed);
    event.AddListener(&plain);
    int sum = 0;
    IntGameEvent::TypedAction typedAction([&sum](const int32_t& v) { sum += v; });
    event.AddListener(typedAction);
    auto stream = event.Subscribe([&sum](const int32_t& v) { sum += v; });
    event.Raise(1);

    CountingScope scope;
    for (int i = 0; i < 100; ++i) event.Raise(5);
    long allocations = scope.Stop();

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(typed.sum, 501);
    EXPECT_EQ(plain.calls, 101);
    EXPECT_EQ(sum, 1002);
}

// The direct subscriber adds v and the mapped one adds 2v, so each push adds 3v. The numbers 1 to
// 100 sum to 5050, which gives 3 * 5050.
TEST(RaiseAllocationTest, PushingIntoASubjectAllocatesNothingInTheSteadyState) {
    SKIP_WITHOUT_COUNTING();
    platform::rx::Subject<int> subject;
    long total = 0;
    auto a = subject.Subscribe([&total](const int& v) { total += v; });
    auto b = subject.AsObservable().Select([](const int& v) { return v * 2; }).Subscribe([&total](const int& v) {
        total += v;
    });
    // The warm-up pushes 0, so it runs the whole path without changing the expected total.
    subject.OnNext(0);

    CountingScope scope;
    for (int i = 1; i <= 100; ++i) subject.OnNext(i);
    long allocations = scope.Stop();

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(total, 3 * 5050);
}

// Listener components with a delay: each raise schedules one delayed response per listener, delivered by the world's
// timers a few frames later into wired operations. After one warm-up raise, neither the raises nor the frames that
// deliver them touch the heap.
class ListenerComponentAllocationTest : public ::testing::TestWithParam<int> {};

TEST_P(ListenerComponentAllocationTest, RaisesAndDelayedDeliveriesAllocateNothingAfterWarmUp) {
    SKIP_WITHOUT_COUNTING();
    const int count = GetParam();
    platform::World world;
    auto& plainEvent = world.Assets().Create<GameEvent>("plain");
    auto& longEvent = world.Assets().Create<LongGameEvent>("long");
    Tally& tally = world.CreateObject("Tally").AddComponent<Tally>();
    // The operations are looked up once, before anything is counted, and the same pointers are
    // wired into each listener.
    const auto* countOp = Tally::StaticType().FindOperation("Count");
    const auto* addOp = Tally::StaticType().FindOperation("Add");
    for (int i = 0; i < count; ++i) {
        platform::SceneObject& o = world.CreateObject("Listener" + std::to_string(i));
        // The object stays inactive while its components get their event, delay and response, so
        // they become active only once fully set up.
        o.SetActive(false);
        auto& plain = o.AddComponent<GameEventListener>();
        plain.SetEvent(&plainEvent);
        plain.SetStartDuration(0.05f);
        plain.MutableResponse().AddWired(&tally, countOp);
        auto& typed = o.AddComponent<LongGameEventListener>();
        typed.SetEvent(&longEvent);
        typed.SetStartDuration(0.05f);
        typed.MutableResponse().AddWired(&tally, addOp);
        o.SetActive(true);
    }
    // The delay of 0.05 s is about three of these frames, so the six frames run after each raise
    // leave room for rounding.
    const float dt = 1.0f / 60.0f;
    auto raiseAndDeliver = [&] {
        plainEvent.Raise();
        // Five billion does not fit in 32 bits, so a narrowing step anywhere between the raise and
        // Tally::Add would spoil the sum.
        longEvent.Raise(int64_t{5000000000});
        world.RunFrames(6, dt);  // 0.1 s: every response of this raise is delivered
    };
    raiseAndDeliver();  // warm-up: the timer queue and the frame loop reach their working size
    raiseAndDeliver();
    // Confirms that the warm-up responses have left the queue, so the counted part starts from an
    // empty queue and the totals below hold no late deliveries.
    ASSERT_EQ(world.Timers().PendingCount(), 0u);

    CountingScope scope;
    for (int i = 0; i < 20; ++i) raiseAndDeliver();
    const long allocations = scope.Stop();

    EXPECT_EQ(allocations, 0) << count << " listener components";
    // Two warm-up rounds and twenty counted ones make 22 raises. With 10 listeners that is 220
    // calls and a sum of 220 * 5000000000.
    EXPECT_EQ(tally.calls, 22 * count);
    EXPECT_EQ(tally.sum, int64_t{22} * count * 5000000000);
}

// The sizes show that the result does not depend on how many listeners there are: a cost per
// listener would grow from one case to the next.
INSTANTIATE_TEST_SUITE_P(ListenerCounts, ListenerComponentAllocationTest, ::testing::Values(1, 10, 100));

TEST(RaiseAllocationTest, FiringTimersAllocatesNothingOnceTheQueueHasGrown) {
    SKIP_WITHOUT_COUNTING();
    platform::TimerQueue timers;
    int fired = 0;
    auto schedule = [&](double now) {
        // i % 7 spreads the fifty timers over seven due times, from now to now + 0.06, so many of
        // them fall due at the same moment.
        for (int i = 0; i < 50; ++i) timers.Schedule(now, 0.01 * (i % 7), [&fired] { ++fired; });
    };
    schedule(0);
    timers.FireDue(1);  // warm-up

    CountingScope scope;
    // Each pass fires at pass + 0.5, later than its last due time of pass + 0.06, so the queue is
    // empty again before the next fifty go in. Ten passes and the warm-up give 11 * 50 = 550.
    for (int pass = 2; pass < 12; ++pass) {
        schedule(pass);
        timers.FireDue(pass + 0.5);
    }
    const long allocations = scope.Stop();

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(fired, 550);
}

// Mixes a wired operation with ten run-time listeners. The first call passes 1 and the next
// hundred pass a negative number too large for 32 bits, so both sign and width must survive. The
// tally gets each value once, while the listeners share one sum and add it ten times.
TEST(RaiseAllocationTest, InvokingACallbackListWithRunTimeListenersAllocatesNothing) {
    SKIP_WITHOUT_COUNTING();
    platform::World world;
    Tally& tally = world.CreateObject("Tally").AddComponent<Tally>();
    platform::CallbackList<int64_t> list;
    list.AddWired(&tally, Tally::StaticType().FindOperation("Add"));
    int64_t seen = 0;
    for (int i = 0; i < 10; ++i) list.AddListener([&seen](int64_t v) { seen += v; });
    list.Invoke(1);

    CountingScope scope;
    for (int i = 0; i < 100; ++i) list.Invoke(int64_t{-9000000000});
    const long allocations = scope.Stop();

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(tally.sum, 1 + 100 * int64_t{-9000000000});
    EXPECT_EQ(seen, 10 + 1000 * int64_t{-9000000000});
}
