#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Finger.h"

namespace platform {

/// Fingers on the screen: finger-down notifications and the drag delta of filtered fingers since the last frame.
/// Input sources (the window, a scripted log) report raw touches; the service turns them into frame state.
class TouchService : public System {
public:
    using ListenerId = uint64_t;
    using FingerDownListener = std::function<void(const Finger&)>;

    // Listening.
    ListenerId AddFingerDownListener(FingerDownListener listener);
    void RemoveFingerDownListener(ListenerId id);
    [[nodiscard]] size_t FingerDownListenerCount() const;

    // Reading, valid for the current frame.
    [[nodiscard]] const std::vector<Finger>& Fingers() const { return fingers_; }
    /// Sum of this frame's movement of the filtered fingers divided by their count, in pixels; zero without fingers.
    [[nodiscard]] Vec2 GetScreenDelta(const FingerFilter& filter = {}) const;
    [[nodiscard]] std::vector<const Finger*> GetFingers(const FingerFilter& filter = {}) const;

    // Raw input from a source; applied at the next frame start, in order.
    void PressFinger(int index, Vec2 position, bool overGui = false);
    void MoveFinger(int index, Vec2 position);
    void ReleaseFinger(int index);

    /// Samples raw input into this frame's fingers and sends finger-down notifications.
    void BeginFrame(float dt) override;

private:
    struct RawEvent {
        enum class Type { Down, Move, Up } type;
        int index;
        Vec2 position;
        bool overGui;
    };
    std::vector<RawEvent> pending_;
    std::vector<Finger> fingers_;
    std::vector<std::pair<ListenerId, FingerDownListener>> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace platform
