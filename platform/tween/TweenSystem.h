#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace platform {

class SceneObject;

/// Owns and advances every tween of a world in System::Update (after the components' Update and the timers).
/// Constructing it adds it to the world's loop and registers it as the world's TweenSystem service.
class TweenSystem : public System {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The world's tween system, or null when none was set up.
    [[nodiscard]] static TweenSystem* Of(const World& world);

    // Tweens of a scene object's local transform. Each returns a handle to the new, running tween.
    /// Local position to `end` over `duration` seconds.
    TweenHandle LocalMove(SceneObject& target, Vec3 end, float duration);
    /// One local axis to `end`; the other two axes are left as they are on every frame.
    TweenHandle LocalMoveX(SceneObject& target, float end, float duration);
    TweenHandle LocalMoveY(SceneObject& target, float end, float duration);
    TweenHandle LocalMoveZ(SceneObject& target, float end, float duration);
    /// Local position to `end` while hopping `jumpCount` times: p = lerp(start, end, s) + up·jumpPower·4f(1−f)
    /// with s the eased progress and f the fractional part of s·jumpCount. A negative power dips instead.
    TweenHandle LocalJump(SceneObject& target, Vec3 end, float jumpPower, int jumpCount, float duration);
    /// Local rotation turned by `eulerDelta` degrees about the object's own axes, relative to its rotation at start;
    /// with incremental loops each loop adds the delta again.
    TweenHandle LocalRotateBy(SceneObject& target, Vec3 eulerDelta, float duration);
    /// Local scale to `end`.
    TweenHandle ScaleTo(SceneObject& target, Vec3 end, float duration);
    TweenHandle ScaleTo(SceneObject& target, float uniformEnd, float duration) {
        return ScaleTo(target, Vec3{uniformEnd, uniformEnd, uniformEnd}, duration);
    }
    /// A tween that only waits `duration` seconds, then completes (use OnComplete).
    TweenHandle Delay(float duration);
    /// Takes ownership of a custom tween and runs it.
    TweenHandle Add(std::shared_ptr<Tween> tween);

    /// Kills every active tween of `target`; with `complete` they jump to their ends first. Returns how many.
    int KillTweensOf(const SceneObject& target, bool complete = false);
    /// Tweens that have not ended yet.
    [[nodiscard]] size_t ActiveCount() const;

    /// The curve used by tweens whose ease is `Ease::Default`.
    void SetDefaultEase(Ease ease) { defaultEase_ = ease == Ease::Default ? Ease::OutQuad : ease; }
    [[nodiscard]] Ease DefaultEase() const { return defaultEase_; }

    void Update(float dt) override;

private:
    [[nodiscard]] Ease Resolve(Ease ease) const { return ease == Ease::Default ? defaultEase_ : ease; }

    World& world_;
    Ease defaultEase_ = Ease::OutQuad;
    std::vector<std::shared_ptr<Tween>> tweens_;
    bool updating_ = false;
    SystemRegistration system_ = world_.AddSystem(*this);
    ServiceRegistration service_ = world_.RegisterService<TweenSystem>(*this);
};

/// Shorthands that find the tween system of the target's world; without one (or for an object outside a scene)
/// they log an error and return an empty handle.
namespace tween {
TweenHandle LocalMove(SceneObject& target, Vec3 end, float duration);
TweenHandle LocalMoveX(SceneObject& target, float end, float duration);
TweenHandle LocalMoveY(SceneObject& target, float end, float duration);
TweenHandle LocalMoveZ(SceneObject& target, float end, float duration);
TweenHandle LocalJump(SceneObject& target, Vec3 end, float jumpPower, int jumpCount, float duration);
TweenHandle LocalRotateBy(SceneObject& target, Vec3 eulerDelta, float duration);
TweenHandle ScaleTo(SceneObject& target, Vec3 end, float duration);
TweenHandle ScaleTo(SceneObject& target, float uniformEnd, float duration);
TweenHandle Delay(World& world, float duration);
}  // namespace tween

}  // namespace platform
