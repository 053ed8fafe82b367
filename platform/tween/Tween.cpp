/*
 * Turns elapsed time into loop number and eased progress, and hands both to the subclass through
 * Apply. Begin runs once, on the move from Waiting to Playing, so Apply can rely on captured start
 * values. Handles reach the tween through a weak pointer, and their setters do nothing once it is
 * gone.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

namespace {
// Absorbs the rounding of summed frame times, so a 0.1 s tween ends on the frame whose clock reads 0.1 s.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

// hasTarget_ remembers that a target was given, which tells a tween whose target has died from one
// that never had any.
Tween::Tween(float duration, const SceneObject* target)
    : duration_(duration > 0 ? duration : 0), target_(target), hasTarget_(target != nullptr) {}

SceneObject* Tween::Target() const { return target_.Get(); }

bool Tween::AdvanceTo(double elapsed, Ease resolvedEase) {
    if (!IsActive()) return false;
    if (hasTarget_ && !target_) {
        state_ = State::Killed;
        return false;
    }
    double playTime = elapsed - static_cast<double>(delay_);
    if (playTime + kTimeTolerance < 0) return false;
    if (state_ == State::Waiting) {
        state_ = State::Playing;
        Begin();
    }
    if (playTime < 0) playTime = 0;
    const double duration = duration_;
    const bool endless = loops_ < 0;
    const int64_t loopCount = loops_ <= 0 ? 1 : loops_;
    if (duration <= 0) {
        if (endless) return false;  // an endless zero-length tween has nothing to animate
        completedLoops_ = loopCount;
        // Apply receives the loops before the last one, since progress 1 supplies the last: three
        // incremental loops from 0 to 10 pass 2 and end at 30.
        Apply(1.0f, Increments(loopCount - 1));
        state_ = State::Completed;
        return true;
    }
    if (!endless && playTime + kTimeTolerance >= duration * static_cast<double>(loopCount)) {
        completedLoops_ = loopCount;
        Apply(1.0f, Increments(loopCount - 1));
        state_ = State::Completed;
        return true;
    }
    auto loopIndex = static_cast<int64_t>(std::floor((playTime + kTimeTolerance) / duration));
    double local = playTime - static_cast<double>(loopIndex) * duration;
    // The tolerance can round up into the next loop: with duration 0.5, a play time of 1.4999995
    // gives loop 3 and a slightly negative local time.
    if (local < 0) local = 0;
    completedLoops_ = loopIndex;
    Apply(EvaluateEase(resolvedEase, static_cast<float>(local / duration)), Increments(loopIndex));
    return false;
}

void Tween::CompleteNow() {
    if (!IsActive()) return;
    if (hasTarget_ && !target_) {
        state_ = State::Killed;
        return;
    }
    // Completing during the delay still has to capture the start values, because Apply reads them.
    if (state_ == State::Waiting) {
        state_ = State::Playing;
        Begin();
    }
    const int64_t loopCount = loops_ <= 0 ? 1 : loops_;
    // An endless tween completes at the end of the loop it is in.
    const int64_t last = loops_ < 0 ? completedLoops_ : loopCount - 1;
    completedLoops_ = last + 1;
    Apply(1.0f, Increments(last));
    state_ = State::Completed;
}

bool TweenHandle::IsActive() const {
    auto t = tween_.lock();
    return t && t->IsActive();
}

// The temporary lock ends on return, so the pointer does not keep the tween alive.
Tween* TweenHandle::Get() const { return tween_.lock().get(); }

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto t = tween_.lock()) t->ease_ = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto t = tween_.lock()) {
        t->loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        t->loopType_ = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Once the tween has started, a new delay is ignored, as it would shift the play time under
    // captured start values.
    if (auto t = tween_.lock(); t && t->state_ == Tween::State::Waiting) t->delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto t = tween_.lock(); t && callback) t->onComplete_.push_back(std::move(callback));
    return *this;
}

}  // namespace platform
