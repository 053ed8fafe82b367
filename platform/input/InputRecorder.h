#pragma once
#include <cstdint>
#include <unordered_set>

#include "platform/input/InputLog.h"
#include "platform/input/TouchService.h"

namespace platform {

/// Records what a TouchService receives, frame by frame, as an InputLog that InputLogPlayer plays back the same:
/// frame 0 is the first frame after construction; each frame's time is kept (a line only when it changes), and
/// raw input the service would ignore (a move of a finger that is not down, a second down) is left out.
class InputRecorder {
public:
    explicit InputRecorder(TouchService& touch);
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// The log so far; its end is the last frame recorded (none before the first frame).
    [[nodiscard]] const InputLog& Log() const { return log_; }
    /// Frames recorded so far.
    [[nodiscard]] int64_t Frames() const { return frame_; }

private:
    void Observe(float dt, const std::vector<TouchService::RawInput>& input);

    InputLog log_;
    int64_t frame_ = 0;
    std::unordered_set<int> down_;
    rx::ScopedSubscription observer_;
};

}  // namespace platform
