#pragma once

namespace platform {

/// Routes the physics library's own allocator (which bypasses operator new) through malloc and free, with each
/// allocation counted in HeapAllocations().physics. Call once before any physics world exists; the executable's
/// counting allocator does, so that `racer play --stats` shows the library's share beside the game's.
void CountLibraryAllocations();

}  // namespace platform
