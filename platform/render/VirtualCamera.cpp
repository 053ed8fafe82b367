/*
 * Turns a follow target, an aim target and optional animator-driven views into a camera pose.
 * UpdateRig first picks the offsets, then moves the rig, then aims from the new position, and last
 * adds noise. The unshaken pose goes to the owner and is kept in the rig fields for the next step,
 * while the shaken one goes to state_, which CurrentState hands out. Clearing snapped_ makes the
 * next update start afresh from the target.
 */
#include "platform/render/VirtualCamera.h"
#include "platform/reflect/TypeBuilder.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/ComponentRoster.h"

RACER_DEFINE_TYPE(platform::CameraStateView, "CameraStateView") {
    type.Field("state", &platform::CameraStateView::state);
    type.Field("followOffset", &platform::CameraStateView::followOffset);
    type.Field("lookAtOffset", &platform::CameraStateView::lookAtOffset);
    type.Field("orbitDegreesPerSecond", &platform::CameraStateView::orbitDegreesPerSecond);
}

RACER_DEFINE_TYPE(platform::VirtualCamera, "VirtualCamera") {
    type.Field("follow", &platform::VirtualCamera::follow);
    type.Field("lookAt", &platform::VirtualCamera::lookAt);
    type.Field("followOffset", &platform::VirtualCamera::followOffset);
    type.Field("lookAtOffset", &platform::VirtualCamera::lookAtOffset);
    type.Field("binding", &platform::VirtualCamera::binding);
    type.Field("damping", &platform::VirtualCamera::damping);
    type.Field("fieldOfView", &platform::VirtualCamera::fieldOfView);
    type.Field("priority", &platform::VirtualCamera::priority);
    type.Field("stateViews", &platform::VirtualCamera::stateViews);
    type.Operation("SetNoiseAmplitudeGain", &platform::VirtualCamera::SetNoiseAmplitudeGain);
    type.Operation("SetPriority", &platform::VirtualCamera::SetPriority);
    type.Operation("SnapToTarget", &platform::VirtualCamera::SnapToTarget);
}

namespace platform {
namespace {

/// Exponential approach: the share of the gap closed in `dt` with time constant `tau`.
float Approach(float dt, float tau) {
    // Written as a negated test so that a NaN time constant also counts as rigid.
    if (!(tau > 0)) return 1.0f;
    // With dt equal to tau this gives about 0.63; two half steps close the same share as one whole
    // step.
    return 1.0f - std::exp(-dt / tau);
}

/// A rotation looking along `direction` with world up; identity for a zero direction.
Quat LookRotation(Vec3 direction) {
    Vec3 f = direction.Normalized();
    if (f.SqrMagnitude() == 0) return Quat::Identity();
    float yaw = std::atan2(f.x, f.z) * kRadToDeg;
    // An upward direction gives a negative pitch: (0, 1, 1) yields yaw 0 and pitch -45. The clamp
    // keeps a rounding error just past 1 from making asin return NaN.
    float pitch = -std::asin(Clamp(f.y, -1.0f, 1.0f)) * kRadToDeg;
    return Quat::Euler(pitch, yaw, 0);
}

}  // namespace

// The owner check covers the noise accessors only; ActiveView and UpdateRig use Owner() without
// one.
CameraNoise* VirtualCamera::Noise() const { return HasOwner() ? Owner().GetComponent<CameraNoise>() : nullptr; }

float VirtualCamera::NoiseAmplitudeGain() const {
    CameraNoise* n = Noise();
    return n ? n->AmplitudeGain() : 0.0f;
}

void VirtualCamera::SetNoiseAmplitudeGain(float gain) {
    if (CameraNoise* n = Noise()) n->SetAmplitudeGain(gain);
}

VirtualCamera::~VirtualCamera() { ComponentRoster<VirtualCamera>::Leave(*this); }

void VirtualCamera::Awake() { ComponentRoster<VirtualCamera>::Join(*this); }

// A re-enabled rig jumps to its target instead of easing from a stale position.
void VirtualCamera::OnEnable() { snapped_ = false; }

// The order of stateViews decides before the layer order: the first view whose state plays on any
// layer wins. The pointer refers into stateViews, so adding a view may invalidate it.
const CameraStateView* VirtualCamera::ActiveView() const {
    if (stateViews.empty()) return nullptr;
    const Animator* animator = Owner().GetComponent<Animator>();
    if (!animator || !animator->Controller()) return nullptr;
    const size_t layers = animator->Controller()->Layers().size();
    for (const auto& view : stateViews)
        for (size_t layer = 0; layer < layers; ++layer)
            if (animator->CurrentStateName(static_cast<int>(layer)) == view.state) return &view;
    return nullptr;
}

void VirtualCamera::UpdateRig(float dt) {
    // A zero step leaves damped axes where they are, but axes with zero damping still reach the
    // target.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    SceneObject* target = follow.Get();
    SceneObject* aim = lookAt.Get() ? lookAt.Get() : target;
    // Later updates continue from the stored rig pose, so moving the owner elsewhere has no
    // lasting effect until the next snap.
    if (!snapped_) {
        rigPosition_ = Owner().Position();
        rigRotation_ = Owner().Rotation();
    }

    Vec3 offset = followOffset;
    Vec3 aimOffset = lookAtOffset;
    const CameraStateView* view = ActiveView();
    if (view) {
        if (orbitState_ != view->state) {
            orbitState_ = view->state;
            orbitDegrees_ = 0;
        }
        // Wrapping keeps the angle small enough to stay precise: 350 degrees plus 90 per second
        // for 0.25 s is 372.5, stored as 12.5.
        orbitDegrees_ = WrapDegrees360(orbitDegrees_ + view->orbitDegreesPerSecond * dt);
        offset = Quat::AngleAxis(orbitDegrees_, Vec3::Up()) * view->followOffset;
        aimOffset = view->lookAtOffset;
    } else {
        // Forgetting the state makes the orbit restart at 0 when the same view returns later.
        orbitState_.clear();
    }

    if (target) {
        Quat frame = Quat::Identity();
        // Only yaw is taken, so a target that pitches or rolls does not swing the camera.
        if (binding == Binding::TargetYaw) frame = Quat::Euler(0, target->EulerAngles().y, 0);
        Vec3 desired = target->Position() + frame * offset;
        if (!snapped_) {
            rigPosition_ = desired;
        } else {
            rigPosition_.x += (desired.x - rigPosition_.x) * Approach(dt, damping.x);
            rigPosition_.y += (desired.y - rigPosition_.y) * Approach(dt, damping.y);
            rigPosition_.z += (desired.z - rigPosition_.z) * Approach(dt, damping.z);
        }
    }
    if (aim) {
        // The aim offset turns with the follow target's yaw, even when lookAt is another object.
        Quat frame =
            binding == Binding::TargetYaw && target ? Quat::Euler(0, target->EulerAngles().y, 0) : Quat::Identity();
        Vec3 point = aim->Position() + frame * aimOffset;
        rigRotation_ = LookRotation(point - rigPosition_);
    }
    snapped_ = true;
    Owner().SetPosition(rigPosition_);
    Owner().SetRotation(rigRotation_);

    state_.position = rigPosition_;
    state_.rotation = rigRotation_;
    state_.fieldOfView = fieldOfView;
    if (CameraNoise* noise = Noise(); noise && noise->Enabled()) {
        noise->Advance(dt);
        // Shake stays out of the rig fields, so it never accumulates between updates.
        state_.position = rigPosition_ + rigRotation_ * noise->PositionOffset();
        state_.rotation = (rigRotation_ * Quat::Euler(noise->RotationOffsetDegrees())).Normalized();
    }
    hasState_ = true;
}

VirtualCamera::State VirtualCamera::CurrentState() const {
    if (hasState_) return state_;
    return {Owner().Position(), Owner().Rotation(), fieldOfView};
}

}  // namespace platform
