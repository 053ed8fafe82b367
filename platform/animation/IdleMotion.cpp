#include "platform/animation/IdleMotion.h"
#include "platform/reflect/TypeBuilder.h"

#include <cmath>

#include "platform/core/World.h"

namespace platform {

RACER_DEFINE_TYPE(platform::IdleMotion, "IdleMotion") {
    type.Field("spin", &IdleMotion::spin);
    type.Field("bobHeight", &IdleMotion::bobHeight);
    type.Field("bobPeriod", &IdleMotion::bobPeriod);
}

namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360.0f : wrapped;
}
}  // namespace

void IdleMotion::Start() {
    restPosition = Owner().LocalPosition();
    restRotation = Owner().LocalRotation();
    // From the world position, not the race's generator: pickups side by side bob out of step.
    Vec3 p = Owner().Position();
    float seed = std::sin(p.x * 12.9898f + p.z * 78.233f) * 43758.547f;
    phase = std::isfinite(seed) ? seed - std::floor(seed) : 0.0f;
    started = true;
}

void IdleMotion::Update() {
    if (!started) return;
    float dt = GetWorld().Time().deltaTime;
    if (!std::isfinite(dt) || dt <= 0) return;
    angle = {Wrap360(angle.x + spin.x * dt), Wrap360(angle.y + spin.y * dt), Wrap360(angle.z + spin.z * dt)};
    if (bobPeriod > 0 && std::isfinite(bobPeriod)) {
        phase += dt / bobPeriod;
        phase -= std::floor(phase);
    }
    float lift = std::isfinite(bobHeight) ? 0.5f * bobHeight * std::sin(2.0f * kPi * phase) : 0.0f;
    Owner().SetLocalPosition(restPosition + Vec3{0, lift, 0});
    Owner().SetLocalRotation(restRotation * Quat::Euler(angle));
}

}  // namespace platform
