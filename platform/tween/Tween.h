#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace platform {

class SceneObject;
class TweenSystem;

/// How a looping tween starts its next loop: from its start value again, or from where the last loop ended.
enum class LoopType : int32_t { Restart, Incremental };

/// One running animation of a value over time, owned and advanced by the TweenSystem.
/// Time is measured from the frame the tween was created in: a tween made during frame F first advances on
/// frame F+1 and reaches its end exactly on the first frame whose time passes its delay plus duration.
/// Start values are captured when the delay has passed. A tween whose target was destroyed ends silently.
class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// True until the tween completes, is killed, or loses its target.
    [[nodiscard]] bool IsActive() const { return state_ == State::Waiting || state_ == State::Playing; }
    /// True once the delay has passed and until the tween ends.
    [[nodiscard]] bool IsPlaying() const { return state_ == State::Playing; }
    [[nodiscard]] bool IsComplete() const { return state_ == State::Completed; }
    [[nodiscard]] float Duration() const { return duration_; }
    [[nodiscard]] float Delay() const { return delay_; }
    /// -1 loops forever.
    [[nodiscard]] int Loops() const { return loops_; }
    [[nodiscard]] LoopType GetLoopType() const { return loopType_; }
    [[nodiscard]] Ease GetEase() const { return ease_; }
    /// Loops finished so far.
    [[nodiscard]] int64_t CompletedLoops() const { return completedLoops_; }
    /// The animated object; null for a pure delay or once the target is gone.
    [[nodiscard]] SceneObject* Target() const;

protected:
    explicit Tween(float duration, const SceneObject* target);
    /// Captures the start values from the target; runs once, when the delay has passed.
    virtual void Begin() {}
    /// Applies the eased progress of the current loop on top of `increments` whole changes already made
    /// (the finished loops of an incremental tween; always 0 for restarting loops).
    virtual void Apply(float easedProgress, int64_t increments) = 0;
    [[nodiscard]] bool HasTarget() const { return hasTarget_; }

private:
    friend class TweenSystem;
    friend class TweenHandle;
    enum class State { Waiting, Playing, Completed, Killed };

    /// Advances to `elapsed` seconds since creation; true when it completed just now.
    bool AdvanceTo(double elapsed, Ease resolvedEase);
    /// Jumps to the end value (of the current loop when endless) and marks the tween complete.
    void CompleteNow();
    [[nodiscard]] int64_t Increments(int64_t finishedLoops) const {
        return loopType_ == LoopType::Incremental ? finishedLoops : 0;
    }

    float duration_;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::Default;
    Ref<SceneObject> target_;
    bool hasTarget_;
    State state_ = State::Waiting;
    double createdAt_ = 0;
    int64_t completedLoops_ = 0;
    std::vector<std::function<void()>> onComplete_;
    TweenSystem* system_ = nullptr;
};

/// A reference to a running tween: configures it while it runs, asks whether it still runs, kills it.
/// An empty handle (or one whose tween ended) ignores every call and reports inactive.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    [[nodiscard]] bool IsActive() const;
    /// Stops the tween where it is; with `complete` it first jumps to its end value and runs its callbacks.
    void Kill(bool complete = false);
    /// Sets the easing curve of every loop.
    TweenHandle& SetEase(Ease ease);
    /// `loops` plays of the tween; -1 loops forever; 0 or 1 plays once.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Waits `seconds` before starting (and before capturing the start value); counted from creation.
    TweenHandle& SetDelay(float seconds);
    /// Adds a callback run once when the tween completes (never when killed without completing).
    TweenHandle& OnComplete(std::function<void()> callback);
    /// The tween, or null once it ended and the system dropped it.
    [[nodiscard]] Tween* Get() const;
    [[nodiscard]] bool IsEmpty() const { return tween_.expired(); }

private:
    std::weak_ptr<Tween> tween_;
};

}  // namespace platform
