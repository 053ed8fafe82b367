#pragma once
#include <cstdint>

namespace platform {

/// Heap allocations made through operator new so far, split by whether they happened inside a DriverCallScope.
struct HeapCounts {
    uint64_t game = 0;    ///< the game's own code and the standard library it calls
    uint64_t driver = 0;  ///< inside calls into the GL driver (a software driver may compile shaders in C++)
    /// Through the physics library's own allocator, counted only once CountLibraryAllocations() routed it here.
    uint64_t physics = 0;
};

/// True when the executable replaces the global allocator with one that reports here (the `racer` executable
/// does, see app/CountingAllocator.cpp; test binaries keep their own). The C libraries and most drivers allocate
/// through malloc and are not seen at all.
[[nodiscard]] bool HeapCounterInstalled();
/// Game and driver figures stay zero when the counter is not installed.
[[nodiscard]] HeapCounts HeapAllocations();

/// Marks a call into the GL driver on this thread: what it allocates is the driver's, not the game's.
class DriverCallScope {
public:
    DriverCallScope();
    ~DriverCallScope();
    DriverCallScope(const DriverCallScope&) = delete;
    DriverCallScope& operator=(const DriverCallScope&) = delete;
};

/// For the replaced allocator only.
void MarkHeapCounterInstalled();
void NoteHeapAllocation();
/// For the physics library's allocator hook only.
void NotePhysicsAllocation();

}  // namespace platform
