// Raising an event or pushing into a subject must not touch the heap once everything is subscribed.
// This file replaces the global allocation functions for the whole test binary; they count only while a
// CountingScope is open and otherwise just forward to malloc/free. Under AddressSanitizer the replacement is left
// out, so that its own new/delete checks keep covering every test, and the counting tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "framework/events/GameEventBase.h"
#include "framework/events/TypedGameEvents.h"
#include "platform/core/World.h"
#include "platform/reactive/Subject.h"

#if defined(__SANITIZE_ADDRESS__)
#define RACER_COUNT_ALLOCATIONS 0
#else
// Also read at run time by the skip macro below, so it needs a value in both branches.
#define RACER_COUNT_ALLOCATIONS 1
#endif

namespace {

// Both counters are constant-initialised, so they are valid even for allocations made before main
// by other static objects.
bool g_counting = false;
long g_allocations = 0;
int* volatile g_sink = nullptr;  // keeps the probe allocation from being optimised away

#if RACER_COUNT_ALLOCATIONS
void* Allocate(std::size_t size) {
    if (g_counting) ++g_allocations;
    // malloc(0) may return null, which the throwing forms would take for exhaustion; operator new
    // must give a real pointer even for size 0.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (g_counting) ++g_allocations;
    auto align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at alignment 16
    // give (20 + 15) / 16 * 16 = 32. A size of 0 stays 0 here and becomes one full alignment unit
    // below.
    std::size_t rounded = (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

// Out of line, so the compiler does not pair the replaced operator new with a bare free.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
#endif

// Counts the allocations made while it is open.
class CountingScope {
public:
    // Starts again from zero, so scopes must not be nested: an inner one would wipe the outer
    // count.
    CountingScope() {
        g_allocations = 0;
        g_counting = true;
    }
    // Stops the counting even when a test leaves early without calling Stop.
    ~CountingScope() { g_counting = false; }
    // A copy's destructor would switch counting off while the first scope is still open.
    CountingScope(const CountingScope&) = delete;
    CountingScope& operator=(const CountingScope&) = delete;
    // Call this before any assertion, so that allocations made by the test framework are not added
    // to the count.
    long Stop() {
        g_counting = false;
        return g_allocations;
    }
};

}  // namespace

#if RACER_COUNT_ALLOCATIONS
// The throwing forms turn a null result into bad_alloc; the nothrow forms further down pass the
// null on to the caller.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// Chosen by the compiler for types aligned beyond the default. It feeds the same counter, so such
// types cannot slip past the tests.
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
// All deletes end in free, which accepts memory from both malloc and aligned_alloc, so size and
// alignment can be ignored. The set has to stay complete: memory from a replaced new must not
// reach a library delete that expects its own allocator.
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

// Takes no payload, so it can listen to plain and typed events alike.
struct CountingListener : IGameEventListener<> {
    int calls = 0;
    void OnEventRaised() override { ++calls; }
};

struct CountingIntListener : IGameEventListener<int32_t> {
    int sum = 0;
    void OnEventRaised(const int32_t& value) override { sum += value; }
};

// A macro rather than a function because GTEST_SKIP returns from the function it stands in, which
// must be the test body.
#define SKIP_WITHOUT_COUNTING() \
    if (!RACER_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocation counting is off under AddressSanitizer"

}  // namespace

// The control for the tests below: their zero counts mean something only if a real allocation is
// seen as 1.
TEST(RaiseAllocationTest, TheCounterSeesAllocations) {
    SKIP_WITHOUT_COUNTING();
    CountingScope scope;
    g_sink = new int(3);
    long count = scope.Stop();
    delete g_sink;
    EXPECT_EQ(count, 1);
}

// Covers each way of listening at once: listener objects, actions, a direct subscription and one
// behind an operator.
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

    // Opened after the warm-up, so whatever the first raise sets up is not counted.
    CountingScope scope;
    for (int i = 0; i < 100; ++i) event.Raise();
    long allocations = scope.Stop();

    EXPECT_EQ(allocations, 0);
    // 101 raises including the warm-up. The two actions add 1 and 2 each time, so 3 * 101 = 303,
    // and the two streams give 2 * 101 = 202.
    EXPECT_EQ(listeners[0].calls, 101);
    EXPECT_EQ(calls, 303);
    EXPECT_EQ(streamed, 202);
}

TEST(RaiseAllocationTest, RaisingATypedEventAllocatesNothingInTheSteadyState) {
    SKIP_WITHOUT_COUNTING();
    platform::World world;
    auto& event = world.Assets().Create<IntGameEvent>("event");
    CountingIntListener typed;
    CountingListener plain;
    event.AddListener(&typed);
    // A listener without a parameter on a typed event is called for each raise but does not get
    // the value.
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
    // 1 from the warm-up plus 100 * 5. The action and the stream both add to sum, hence twice
    // that, 1002.
    EXPECT_EQ(typed.sum, 501);
    EXPECT_EQ(plain.calls, 101);
    EXPECT_EQ(sum, 1002);
}

TEST(RaiseAllocationTest, PushingIntoASubjectAllocatesNothingInTheSteadyState) {
    SKIP_WITHOUT_COUNTING();
    platform::rx::Subject<int> subject;
    long total = 0;
    auto a = subject.Subscribe([&total](const int& v) { total += v; });
    auto b = subject.AsObservable().Select([](const int& v) { return v * 2; }).Subscribe([&total](const int& v) {
        total += v;
    });
    // Warms up with 0, which leaves the total untouched.
    subject.OnNext(0);

    CountingScope scope;
    for (int i = 1; i <= 100; ++i) subject.OnNext(i);
    long allocations = scope.Stop();

    EXPECT_EQ(allocations, 0);
    // The numbers 1 to 100 add up to 5050; one subscriber adds v and the other 2v.
    EXPECT_EQ(total, 3 * 5050);
}
