#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Finger.h"

namespace platform {

/// Fingers on the screen: finger-down notifications and the drag delta of filtered fingers since the last frame.
/// Input sources (the window, a scripted log) report raw touches; the service turns them into frame state.
/// Constructing it adds it to the world's loop and registers it as the world's TouchService.
class TouchService : public System {
public:
    using FingerDownListener = std::function<void(const Finger&)>;
    /// One raw touch as a source reported it.
    struct RawInput {
        enum class Type { Down, Move, Up } type;
        int index;
        Vec2 position;
        bool overGui;
        int mouseButtons;
    };
    using InputObserver = std::function<void(float dt, const std::vector<RawInput>& input)>;

    explicit TouchService(World& world);
    TouchService(const TouchService&) = delete;
    TouchService& operator=(const TouchService&) = delete;

    // Listening.
    /// Calls `listener` for every new finger until the subscription is disposed; it may dispose itself while called.
    [[nodiscard]] rx::Subscription AddFingerDownListener(FingerDownListener listener);
    [[nodiscard]] size_t FingerDownListenerCount() const;

    // Reading, valid for the current frame.
    [[nodiscard]] const std::vector<Finger>& Fingers() const { return fingers_; }
    /// Sum of this frame's movement of the filtered fingers divided by their count, in pixels; zero without fingers.
    [[nodiscard]] Vec2 GetScreenDelta(const FingerFilter& filter = {}) const;
    [[nodiscard]] std::vector<const Finger*> GetFingers(const FingerFilter& filter = {}) const;

    // Raw input from a source; applied at the next frame start, in order.
    /// `mouseButtons` is the held-button mask when the finger is the mouse, 0 for a touch.
    void PressFinger(int index, Vec2 position, bool overGui = false, int mouseButtons = 0);
    void MoveFinger(int index, Vec2 position);
    void ReleaseFinger(int index);
    /// Records which object a finger selected (for filters with a required selectable); unknown fingers are ignored.
    void SetFingerSelection(int index, const Object* selected);

    /// Calls `poll` at the start of every BeginFrame, before raw input is applied, so a scripted source's
    /// input lands in the same frame whatever the order of systems.
    [[nodiscard]] rx::Subscription AddInputSource(std::function<void()> poll);

    /// Calls `observer` at every BeginFrame, after the sources were polled, with the frame time and the raw input
    /// the frame is about to apply, in order (a recorder sees exactly what each frame received).
    [[nodiscard]] rx::Subscription AddInputObserver(InputObserver observer);

    /// Samples raw input into this frame's fingers and sends finger-down notifications.
    void BeginFrame(float dt) override;

private:
    using ListenerId = uint64_t;
    using SourceId = uint64_t;
    void RemoveFingerDownListener(ListenerId id);
    void RemoveInputSource(SourceId id);

    using RawEvent = RawInput;
    std::vector<RawEvent> pending_;
    std::vector<std::pair<SourceId, InputObserver>> observers_;
    std::vector<Finger> fingers_;
    // BeginFrame's scratch.
    std::vector<std::pair<int, size_t>> slotScratch_;
    std::unordered_map<int, size_t> addedScratch_;
    std::vector<char> liftedScratch_;
    std::vector<Finger> downScratch_;
    std::vector<std::pair<ListenerId, FingerDownListener>> listeners_;
    ListenerId nextId_ = 1;
    std::vector<std::pair<SourceId, std::function<void()>>> sources_;
    SourceId nextSourceId_ = 1;
    /// Held weakly by subscriptions, which do nothing once the service is gone.
    std::shared_ptr<TouchService*> lifetime_ = std::make_shared<TouchService*>(this);
    SystemRegistration system_;
    ServiceRegistration service_;
};

}  // namespace platform
