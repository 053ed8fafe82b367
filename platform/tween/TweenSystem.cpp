/*
 * Animates local transforms of scene objects over time and runs callbacks when the animations
 * finish. A request reaches `Add`, which stamps the tween with the world's current time and stores
 * it; `Update` then derives the elapsed time from that stamp, advances the tween and sweeps out
 * those that ended. Handles hold weak references and change a tween's state directly, so a killed
 * tween stays in the list until the next sweep. The free functions in `tween` look up the system
 * through the target's world and forward to it.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/log/Logger.h"

namespace platform {

namespace {

// a·(1−t) + b·t returns b exactly at t = 1, so a finished tween lands on its end value.
float Mix(float a, float b, float t) { return a * (1.0f - t) + b * t; }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }

// Moves the local position on one axis or on all three. The start is read in `Begin`, after the
// delay, so movement made during the delay is taken into account.
class LocalMoveTween final : public Tween {
public:
    // axis: -1 all axes, else 0 (x), 1 (y) or 2 (z).
    LocalMoveTween(SceneObject& target, Vec3 end, int axis, float duration)
        : Tween(duration, &target), end_(end), axis_(axis) {}

private:
    void Begin() override { start_ = Target()->LocalPosition(); }
    void Apply(float e, int64_t increments) override {
        SceneObject* t = Target();
        Vec3 value = Mix(start_, end_, e);
        // Later incremental loops shift the whole path by the finished loops: from 2 to 5 with
        // `increments` 2, the loop runs from 8 to 11. The first loop mixes towards `end_` itself,
        // avoiding the rounding of start + (end - start).
        if (increments != 0) {
            Vec3 delta = end_ - start_;
            Vec3 from = start_ + delta * static_cast<float>(increments);
            value = Mix(from, from + delta, e);
        }
        // The current position is read back so that a single-axis tween writes its own component
        // and keeps the others, which lets separate X, Y and Z tweens run on one object together.
        Vec3 p = t->LocalPosition();
        switch (axis_) {
            case 0: p.x = value.x; break;
            case 1: p.y = value.y; break;
            case 2: p.z = value.z; break;
            default: p = value; break;
        }
        t->SetLocalPosition(p);
    }
    Vec3 start_;
    Vec3 end_;
    int axis_;
};

// Moves in a straight line with parabolic hops added on y. `increments` is ignored, so an
// incremental loop repeats the same path. Jump counts below 1 become 1.
class LocalJumpTween final : public Tween {
public:
    LocalJumpTween(SceneObject& target, Vec3 end, float power, int jumps, float duration)
        : Tween(duration, &target), end_(end), power_(power), jumps_(std::max(1, jumps)) {}

private:
    void Begin() override { start_ = Target()->LocalPosition(); }
    void Apply(float e, int64_t) override {
        Vec3 p = Mix(start_, end_, e);
        float hops = e * static_cast<float>(jumps_);
        // The fraction of the current hop: with 2 jumps, e = 0.25 gives f = 0.5, the top of the
        // first hop, where 4f(1 - f) is 1 and the added height is the full `power_`.
        float f = hops - std::floor(hops);
        // An overshooting curve such as OutBack gives e above 1, which would otherwise start an
        // extra hop.
        if (e >= 1.0f) f = 0.0f;
        p.y += power_ * 4.0f * f * (1.0f - f);
        Target()->SetLocalPosition(p);
    }
    Vec3 start_;
    Vec3 end_;
    float power_;
    int jumps_;
};

// Rotates from the captured start by a total angle instead of adding a step per frame, so errors
// do not build up.
class LocalRotateByTween final : public Tween {
public:
    LocalRotateByTween(SceneObject& target, Vec3 delta, float duration) : Tween(duration, &target), delta_(delta) {}

private:
    void Begin() override { start_ = Target()->LocalRotation(); }
    void Apply(float e, int64_t increments) override {
        // Wrapped in double so that hours of endless spinning keep their precision.
        double turns = static_cast<double>(increments) + static_cast<double>(e);
        // With 90 degrees per loop, 5 finished loops and e = 0.5, the total of 495 degrees wraps
        // to 135. `fmod` keeps the sign, so negative turns still go backwards.
        auto angle = [turns](float d) { return static_cast<float>(std::fmod(static_cast<double>(d) * turns, 360.0)); };
        Quat step = Quat::Euler(angle(delta_.x), angle(delta_.y), angle(delta_.z));
        Target()->SetLocalRotation((start_ * step).Normalized());
    }
    Quat start_;
    Vec3 delta_;
};

// Scales all three axes; incremental loops add the same difference again, so 1 to 1.5 with
// `increments` 2 runs from 2 to 2.5.
class ScaleTween final : public Tween {
public:
    ScaleTween(SceneObject& target, Vec3 end, float duration) : Tween(duration, &target), end_(end) {}

private:
    void Begin() override { start_ = Target()->LocalScale(); }
    void Apply(float e, int64_t increments) override {
        Vec3 delta = end_ - start_;
        Vec3 from = increments == 0 ? start_ : start_ + delta * static_cast<float>(increments);
        Vec3 to = increments == 0 ? end_ : from + delta;
        Target()->SetLocalScale(Mix(from, to, e));
    }
    Vec3 start_;
    Vec3 end_;
};

// Has no target and changes nothing; its use lies in its duration and completion callbacks.
class DelayTween final : public Tween {
public:
    explicit DelayTween(float duration) : Tween(duration, nullptr) {}

private:
    void Apply(float, int64_t) override {}
};

// Takes the list by value: callers move it out of the tween, so a callback that touches the tween
// cannot alter the list being walked, and the callbacks run once.
void RunCallbacks(std::vector<std::function<void()>> callbacks) {
    for (auto& callback : callbacks) callback();
}

}  // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {}

TweenSystem::~TweenSystem() {
    // A tween can outlive the system through another shared pointer, so its back pointer is
    // cleared.
    for (auto& t : tweens_) t->system_ = nullptr;
}

TweenSystem* TweenSystem::Of(const World& world) { return world.Service<TweenSystem>(); }

// The single entry point for built-in and custom tweens. A null tween yields an empty handle;
// otherwise the list shares ownership and the handle merely observes.
TweenHandle TweenSystem::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return {};
    tween->createdAt_ = world_.Time().time;
    tween->system_ = this;
    tweens_.push_back(tween);
    return TweenHandle(tween);
}

TweenHandle TweenSystem::LocalMove(SceneObject& target, Vec3 end, float duration) {
    return Add(std::make_shared<LocalMoveTween>(target, end, -1, duration));
}
TweenHandle TweenSystem::LocalMoveX(SceneObject& target, float end, float duration) {
    // The zeros are placeholders: `Apply` writes back the component chosen by the axis index.
    return Add(std::make_shared<LocalMoveTween>(target, Vec3{end, 0, 0}, 0, duration));
}
TweenHandle TweenSystem::LocalMoveY(SceneObject& target, float end, float duration) {
    return Add(std::make_shared<LocalMoveTween>(target, Vec3{0, end, 0}, 1, duration));
}
TweenHandle TweenSystem::LocalMoveZ(SceneObject& target, float end, float duration) {
    return Add(std::make_shared<LocalMoveTween>(target, Vec3{0, 0, end}, 2, duration));
}
TweenHandle TweenSystem::LocalJump(SceneObject& target, Vec3 end, float jumpPower, int jumpCount, float duration) {
    return Add(std::make_shared<LocalJumpTween>(target, end, jumpPower, jumpCount, duration));
}
TweenHandle TweenSystem::LocalRotateBy(SceneObject& target, Vec3 eulerDelta, float duration) {
    return Add(std::make_shared<LocalRotateByTween>(target, eulerDelta, duration));
}
TweenHandle TweenSystem::ScaleTo(SceneObject& target, Vec3 end, float duration) {
    return Add(std::make_shared<ScaleTween>(target, end, duration));
}
TweenHandle TweenSystem::Delay(float duration) { return Add(std::make_shared<DelayTween>(duration)); }

int TweenSystem::KillTweensOf(const SceneObject& target, bool complete) {
    int count = 0;
    // Copies: a completion callback may start or kill other tweens.
    auto snapshot = tweens_;
    for (auto& t : snapshot) {
        // Activity is tested at each step because a callback run earlier in this loop may already
        // have ended a later tween in the snapshot; such a tween is not counted.
        if (!t->IsActive() || t->Target() != &target) continue;
        TweenHandle(t).Kill(complete);
        ++count;
    }
    return count;
}

// Counts by state, since the list may still hold killed or completed tweens awaiting the sweep in
// `Update`.
size_t TweenSystem::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->IsActive(); }));
}

// Ignores the frame delta and works from the world's absolute time, so elapsed time does not
// gather rounding errors frame by frame.
void TweenSystem::Update(float) {
    const double now = world_.Time().time;
    // Tweens added by callbacks during this pass start on the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, not a reference: a callback that adds a tween can reallocate `tweens_`.
        std::shared_ptr<Tween> t = tweens_[i];
        if (!t->IsActive()) continue;
        // The ease is resolved on each pass, so a changed default curve also affects running
        // tweens that use `Default`.
        if (t->AdvanceTo(now - t->createdAt_, Resolve(t->ease_))) RunCallbacks(std::move(t->onComplete_));
    }
    // Erasing waits until the loop is over so that the indices stay valid.
    std::erase_if(tweens_, [](const auto& t) { return !t->IsActive(); });
}

void TweenHandle::Kill(bool complete) {
    auto t = tween_.lock();
    // Repeated kills end here, including one made from the tween's own completion callback.
    if (!t || !t->IsActive()) return;
    if (!complete) {
        t->state_ = Tween::State::Killed;
        return;
    }
    t->CompleteNow();
    // The state changes before the callbacks run, so they already see the tween as complete.
    if (t->IsComplete()) RunCallbacks(std::move(t->onComplete_));
}

namespace tween {
namespace {
// Returns null after logging, and the shorthands below turn that into an empty handle.
TweenSystem* SystemFor(SceneObject& target) {
    World* world = target.GetWorld();
    TweenSystem* system = world ? TweenSystem::Of(*world) : nullptr;
    if (!system)
        Logger::Instance().Error("No tween system: the object is outside a scene or the world has none", &target);
    return system;
}
}  // namespace

TweenHandle LocalMove(SceneObject& target, Vec3 end, float duration) {
    auto* s = SystemFor(target);
    return s ? s->LocalMove(target, end, duration) : TweenHandle();
}
TweenHandle LocalMoveX(SceneObject& target, float end, float duration) {
    auto* s = SystemFor(target);
    return s ? s->LocalMoveX(target, end, duration) : TweenHandle();
}
TweenHandle LocalMoveY(SceneObject& target, float end, float duration) {
    auto* s = SystemFor(target);
    return s ? s->LocalMoveY(target, end, duration) : TweenHandle();
}
TweenHandle LocalMoveZ(SceneObject& target, float end, float duration) {
    auto* s = SystemFor(target);
    return s ? s->LocalMoveZ(target, end, duration) : TweenHandle();
}
TweenHandle LocalJump(SceneObject& target, Vec3 end, float jumpPower, int jumpCount, float duration) {
    auto* s = SystemFor(target);
    return s ? s->LocalJump(target, end, jumpPower, jumpCount, duration) : TweenHandle();
}
TweenHandle LocalRotateBy(SceneObject& target, Vec3 eulerDelta, float duration) {
    auto* s = SystemFor(target);
    return s ? s->LocalRotateBy(target, eulerDelta, duration) : TweenHandle();
}
TweenHandle ScaleTo(SceneObject& target, Vec3 end, float duration) {
    auto* s = SystemFor(target);
    return s ? s->ScaleTo(target, end, duration) : TweenHandle();
}
TweenHandle ScaleTo(SceneObject& target, float uniformEnd, float duration) {
    return ScaleTo(target, Vec3{uniformEnd, uniformEnd, uniformEnd}, duration);
}
// Takes the world directly because a delay has no target to find it through.
TweenHandle Delay(World& world, float duration) {
    TweenSystem* system = TweenSystem::Of(world);
    if (!system) {
        Logger::Instance().Error("No tween system in this world", nullptr);
        return {};
    }
    return system->Delay(duration);
}
}  // namespace tween

}  // namespace platform
