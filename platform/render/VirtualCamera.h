#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/CameraNoise.h"

namespace platform {

/// A camera view bound to an animator state: while the Animator on the virtual camera's object plays `state`,
/// the view replaces the camera's offsets and circles the target at `orbitDegreesPerSecond`.
struct CameraStateView {
    RACER_STRUCT(CameraStateView)
    std::string state;
    Vec3 followOffset{0, 3, 6};
    Vec3 lookAtOffset{0, 1, 0};
    float orbitDegreesPerSecond = 0;
};

/// A camera rig: follows `follow` at `followOffset` (world axes, or turned with the target's yaw), easing toward
/// it with per-axis `damping` (seconds to close most of the gap; 0 is rigid), and aims at `lookAt` plus
/// `lookAtOffset`. A CameraNoise on the same object adds shake. The VirtualCameraBrain moves the rendering
/// Camera to the live virtual camera with the highest priority.
class VirtualCamera : public Component {
    RACER_OBJECT(VirtualCamera, Component)

public:
    enum class Binding : int32_t { World, TargetYaw };

    /// The result of one update: the pose with the shake applied, and the field of view.
    struct State {
        Vec3 position;
        Quat rotation;
        float fieldOfView = 60;
    };

    [[nodiscard]] SceneObject* Follow() const { return follow.Get(); }
    void SetFollow(SceneObject* target) { follow = target; }
    [[nodiscard]] SceneObject* LookAt() const { return lookAt.Get(); }
    void SetLookAt(SceneObject* target) { lookAt = target; }
    [[nodiscard]] Vec3 FollowOffset() const { return followOffset; }
    void SetFollowOffset(Vec3 offset) { followOffset = offset; }
    [[nodiscard]] Vec3 LookAtOffset() const { return lookAtOffset; }
    void SetLookAtOffset(Vec3 offset) { lookAtOffset = offset; }
    [[nodiscard]] Vec3 Damping() const { return damping; }
    void SetDamping(Vec3 seconds) { damping = seconds; }
    void SetBinding(Binding value) { binding = value; }
    [[nodiscard]] int Priority() const { return priority; }
    void SetPriority(int value) { priority = value; }
    [[nodiscard]] float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }
    void AddStateView(CameraStateView view) { stateViews.push_back(std::move(view)); }

    /// The noise stage on this object, or null when it has none.
    [[nodiscard]] CameraNoise* Noise() const;
    /// The noise stage's amplitude gain; 0 without a stage.
    [[nodiscard]] float NoiseAmplitudeGain() const;
    /// Writes the noise stage's amplitude gain; does nothing without a stage.
    void SetNoiseAmplitudeGain(float gain);

    /// Moves the rig `dt` seconds on: eases toward the target, runs the noise, and stores the state. The first
    /// update (and the first after SnapToTarget) jumps straight to the target.
    void UpdateRig(float dt);
    /// Makes the next update jump to the target instead of easing.
    void SnapToTarget() { snapped_ = false; }
    /// The last state computed by UpdateRig; the owner's pose before the first update.
    [[nodiscard]] State CurrentState() const;

    ~VirtualCamera() override;
    /// Joins the virtual cameras' roster (platform/core/ComponentRoster.h), which the brain reads.
    void Awake() override;
    void OnEnable() override;

private:
    [[nodiscard]] const CameraStateView* ActiveView() const;

    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
    Vec3 followOffset{0, 5, -9};
    Vec3 lookAtOffset{0, 1, 6};
    Binding binding = Binding::World;
    Vec3 damping{0.25f, 0.25f, 0.1f};
    float fieldOfView = 60;
    int priority = 10;
    std::vector<CameraStateView> stateViews;

    bool snapped_ = false;
    Vec3 rigPosition_;
    Quat rigRotation_;
    float orbitDegrees_ = 0;
    std::string orbitState_;
    State state_;
    bool hasState_ = false;
};

}  // namespace platform

RACER_ENUM_NAMES(platform::VirtualCamera::Binding, "World", "TargetYaw");
