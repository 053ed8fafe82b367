#include "platform/animation/IdleMotion.h"
#include "platform/reflect/TypeBuilder.h"

#include <cmath>

#include "platform/core/Viewers.h"
#include "platform/core/World.h"

namespace platform {

RACER_DEFINE_TYPE(platform::IdleMotion, "IdleMotion") {
    type.Field("spin", &IdleMotion::spin);
    type.Field("bobHeight", &IdleMotion::bobHeight);
    type.Field("bobPeriod", &IdleMotion::bobPeriod);
}

namespace {
/// `rate` degrees per second for `seconds`, in [0, 360); 0 for nonsense.
float SpunBy(float rate, double seconds) {
    const double wrapped = std::fmod(static_cast<double>(rate) * seconds, 360.0);
    if (!std::isfinite(wrapped)) return 0.0f;
    return static_cast<float>(wrapped < 0 ? wrapped + 360.0 : wrapped);
}
}  // namespace

void IdleMotion::Start() {
    restPosition = Owner().LocalPosition();
    restRotation = Owner().LocalRotation();
    // From the world position, not the race's generator: pickups side by side bob out of step.
    Vec3 p = Owner().Position();
    float seed = std::sin(p.x * 12.9898f + p.z * 78.233f) * 43758.547f;
    startPhase = std::isfinite(seed) ? seed - std::floor(seed) : 0.0f;
    // The frame clock already counts the frame it starts in, whose Update moves it by that frame.
    startTime = GetWorld().Time().time - GetWorld().Time().deltaTime;
    started = true;
}

void IdleMotion::Update() {
    if (!started) return;
    float dt = GetWorld().Time().deltaTime;
    if (!std::isfinite(dt) || dt <= 0) return;
    // Out of every camera's reach nobody sees it: the pose is worked out again when one could.
    if (!viewers::AnyWithinReach(GetWorld(), Owner().Position())) return;
    const double elapsed = GetWorld().Time().time - startTime;
    const Vec3 angle{SpunBy(spin.x, elapsed), SpunBy(spin.y, elapsed), SpunBy(spin.z, elapsed)};
    float phase = startPhase;
    if (bobPeriod > 0 && std::isfinite(bobPeriod)) {
        const double cycles = static_cast<double>(startPhase) + elapsed / static_cast<double>(bobPeriod);
        phase = static_cast<float>(cycles - std::floor(cycles));
    }
    float lift = std::isfinite(bobHeight) ? 0.5f * bobHeight * std::sin(2.0f * kPi * phase) : 0.0f;
    Owner().SetLocalPosition(restPosition + Vec3{0, lift, 0});
    Owner().SetLocalRotation(restRotation * Quat::Euler(angle));
}

}  // namespace platform
