#pragma once
#include <string>
#include <vector>

namespace app {

/// The timing of one drawn frame of `racer play`.
struct FrameRecord {
    double milliseconds;        ///< the whole frame
    double updateMilliseconds;  ///< the game's frame: input, physics, components, systems
    double drawMilliseconds;    ///< collecting and submitting the draw lists
    int drawCalls;
};

/// Prints mean and p95 frame times and draw calls per frame to standard output; the first frame is left out.
void PrintFrameStats(const std::vector<FrameRecord>& frames, const std::string& renderer);

}  // namespace app
