#pragma once
#include "platform/input/InputLog.h"
#include "platform/input/TouchService.h"

namespace platform {

/// Plays an InputLog into a TouchService: the events of log frame k are applied in the k-th frame after
/// construction, at the start of the service's BeginFrame, so they are visible to that frame's Update.
/// Fingers still down when the player is destroyed are released.
class InputLogPlayer {
public:
    InputLogPlayer(TouchService& touch, InputLog log);
    ~InputLogPlayer();
    InputLogPlayer(const InputLogPlayer&) = delete;
    InputLogPlayer& operator=(const InputLogPlayer&) = delete;

    /// True once every event was applied.
    [[nodiscard]] bool Finished() const { return next_ >= log_.events.size(); }
    /// Log frame that the next service frame will play.
    [[nodiscard]] int64_t CurrentFrame() const { return frame_; }

private:
    void Poll();

    TouchService& touch_;
    InputLog log_;
    size_t next_ = 0;
    int64_t frame_ = 0;
    rx::ScopedSubscription source_;
    std::vector<int> down_;
};

}  // namespace platform
