#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/OpponentWatch.h"
#include "platform/core/Math.h"

/// One frame of a simulated race as the trace records it.
struct TraceFrame {
    int race = 1;
    int64_t frame = 0;
    double time = 0;    ///< simulated seconds at the end of the frame
    std::string state;  ///< "idle", "running" or "ended"
    std::string mode;   ///< "foot" or "driving"
    platform::Vec3 position;
    platform::Vec3 velocity;
    bool carBody = false;
    bool tires = false;
    bool paramotor = false;
    bool saw = false;
    platform::Vec2 drag;
    bool hasTarget = false;
    float targetX = 0;
    std::optional<OpponentFrame> ai;  ///< the AI racer, when the level has one
    std::vector<std::string> events;  ///< what happened during the frame, in order
};

/// Writes frames as JSON lines with fixed decimals, so that equal runs give byte-identical files.
class TraceWriter {
public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}
    void Write(const TraceFrame& frame);
    /// The JSON line of one frame, without the newline.
    [[nodiscard]] static std::string Format(const TraceFrame& frame);

private:
    std::ostream& out_;
};
