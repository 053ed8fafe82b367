/*
 * Counts heap allocations in three process-wide atomic totals, which HeapAllocations reads. A
 * thread-local nesting depth, raised and lowered by DriverCallScope, decides whether
 * NoteHeapAllocation charges the driver or the game; physics allocations have their own entry
 * point.
 */
#include "platform/core/HeapCounter.h"

#include <atomic>

namespace platform {
namespace {

// Constant-initialised: allocations made before any static constructor runs are counted safely.
std::atomic<bool> installed{false};
std::atomic<uint64_t> gameAllocations{0};
std::atomic<uint64_t> driverAllocations{0};
std::atomic<uint64_t> physicsAllocations{0};
// A depth rather than a flag, so that leaving an inner scope does not end the outer one.
thread_local int driverDepth = 0;

}  // namespace

bool HeapCounterInstalled() { return installed.load(std::memory_order_relaxed); }

HeapCounts HeapAllocations() {
    return {gameAllocations.load(std::memory_order_relaxed), driverAllocations.load(std::memory_order_relaxed),
            physicsAllocations.load(std::memory_order_relaxed)};
}

DriverCallScope::DriverCallScope() { ++driverDepth; }

DriverCallScope::~DriverCallScope() { --driverDepth; }

void MarkHeapCounterInstalled() { installed.store(true, std::memory_order_relaxed); }

void NoteHeapAllocation() {
    (driverDepth > 0 ? driverAllocations : gameAllocations).fetch_add(1, std::memory_order_relaxed);
}

void NotePhysicsAllocation() { physicsAllocations.fetch_add(1, std::memory_order_relaxed); }

}  // namespace platform
