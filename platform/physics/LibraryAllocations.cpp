#include "platform/physics/LibraryAllocations.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

#include "platform/core/HeapCounter.h"

namespace platform {
namespace {

void* CountedAllocate(size_t size) {
    NotePhysicsAllocation();
    return std::malloc(size);
}

// Bullet's default allocator is malloc as well: blocks taken before the switch are freed the same way.
void Free(void* p) { std::free(p); }

}  // namespace

void CountLibraryAllocations() { btAlignedAllocSetCustom(CountedAllocate, Free); }

}  // namespace platform
