// The `racer` executable's global allocator: malloc underneath, with every operator new counted, so that
// `racer play --stats` can report the heap allocations of a frame; the physics library's own allocator is counted
// apart. Linked into the executable only.
#include <cstdlib>
#include <new>

#include "platform/core/HeapCounter.h"
#include "platform/physics/LibraryAllocations.h"

namespace {

// Every operator new below ends up here. The request is counted before the memory is taken, so one
// that then fails has been counted too. Zero is the default alignment and selects plain malloc.
void* Allocate(std::size_t size, std::size_t alignment = 0) {
    platform::NoteHeapAllocation();
    // malloc may answer a request for zero bytes with null, which the check below would take for
    // exhausted memory.
    if (size == 0) size = 1;
    // aligned_alloc takes a size that is a multiple of the alignment, so the size is rounded up:
    // 100 bytes at alignment 64 become 163 / 64 = 2 blocks, or 128 bytes.
    void* p =
        alignment ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment) : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

// The nothrow forms may not let bad_alloc escape, so it becomes a null pointer here.
void* AllocateOrNull(std::size_t size, std::size_t alignment = 0) noexcept {
    try {
        return Allocate(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// The one object of this type exists for its constructor, which runs during static initialization
// and needs no call from elsewhere.
struct Installed {
    Installed() {
        platform::MarkHeapCounterInstalled();
        platform::CountLibraryAllocations();
    }
} installed;

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, static_cast<std::size_t>(a));
}
// Memory from malloc and from aligned_alloc is both released with free, so all the delete forms
// share one body and ignore size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
