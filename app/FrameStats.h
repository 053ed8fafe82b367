#pragma once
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
};

/// Prints the renderer's name, the mean, p95 and max frame time with its split, and the draw calls per frame of
/// `frames` after the first (which compiles shaders and uploads meshes); prints nothing for fewer than two frames.
void PrintStats(const std::vector<FrameRecord>& frames, const std::string& renderer);
void PrintStats(const std::vector<FrameRecord>& frames, const std::string& renderer, std::ostream& out);

}  // namespace app
