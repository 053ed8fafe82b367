#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace app {

/// Wall-clock figures of one windowed frame.
struct FrameRecord {
    double milliseconds;        ///< the whole frame
    double updateMilliseconds;  ///< the game's frame: input, physics, components, systems
    double drawMilliseconds;    ///< collecting and submitting the draw lists
    int drawCalls;
    int objectsDrawn = 0;  ///< the items those draw calls showed
    /// The game's heap allocations in its update and in drawing (collecting, batching, submitting); -1 when
    /// they are not counted.
    int64_t updateAllocations = -1;
    int64_t drawAllocations = -1;
    int64_t driverAllocations = 0;  ///< made inside the GL driver's calls
    /// Through the physics library's own allocator in the whole frame, not in the figures above; -1 when not counted.
    int64_t physicsAllocations = -1;
    bool sceneEvent = false;  ///< objects came, went or moved in the hierarchy, or a contact began or ended
};

/// Frames left out of the allocation figures: loading finishes, the race starts and caches fill.
constexpr size_t kAllocationWarmUpFrames = 120;

/// Prints the renderer's name, the mean, p95 and max frame time with its split, and the draw calls per frame of
/// `frames` after the first (which compiles shaders and uploads meshes), with the objects they drew when counted;
/// prints nothing for fewer than two frames. When allocations were counted, adds the heap allocations per frame
/// after the warm-up frames by where they were made (game update, drawing, GL driver, physics library) and how many
/// of them fell in the steady frames, those without a scene event.
void PrintStats(const std::vector<FrameRecord>& frames, const std::string& renderer);
void PrintStats(const std::vector<FrameRecord>& frames, const std::string& renderer, std::ostream& out);

}  // namespace app
