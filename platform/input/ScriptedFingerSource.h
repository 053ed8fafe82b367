#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/TouchService.h"

namespace platform {

/// One scripted touch: on world frame `frame`, finger `finger` goes down, moves or lifts at (x, y) pixels.
struct ScriptedFingerStep {
    enum class Action { Down, Move, Up };
    int64_t frame = 1;  ///< the world's frame count during that frame (1 is the first frame)
    int finger = 0;
    Action action = Action::Down;
    float x = 0;
    float y = 0;
};

/// Feeds a touch script into a TouchService, frame by frame, as one of its input sources while it lives, so a
/// frame's steps reach that same frame; steps of frames already past when it first runs are applied at once.
class ScriptedFingerSource {
public:
    /// Steps are applied in frame order, keeping the given order within a frame.
    ScriptedFingerSource(World& world, TouchService& touch, std::vector<ScriptedFingerStep> script);
    ScriptedFingerSource(const ScriptedFingerSource&) = delete;
    ScriptedFingerSource& operator=(const ScriptedFingerSource&) = delete;
    /// True once every step was applied.
    [[nodiscard]] bool Finished() const { return next_ >= script_.size(); }

private:
    World& world_;
    TouchService& touch_;
    std::vector<ScriptedFingerStep> script_;
    size_t next_ = 0;
    rx::ScopedSubscription source_;

    /// Applies this frame's steps as raw input of the touch service.
    void Poll();
};

}  // namespace platform
