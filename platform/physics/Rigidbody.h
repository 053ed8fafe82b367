#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class PhysicsWorld;

/// How AddForce / AddTorque values are applied.
enum class ForceMode {
    Force,           ///< continuous force over the next fixed step: dv = F / m * dt
    Acceleration,    ///< like Force, ignoring the mass: dv = a * dt
    Impulse,         ///< at once: dv = J / m
    VelocityChange,  ///< at once: dv = value, ignoring the mass
};

/// Axes a rigid body may not move or turn along (bit flags, world axes).
enum RigidbodyConstraints : int {
    kConstraintNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// A simulated body. Its colliders are the active colliders on its object and on child objects that have no
/// rigid body of their own nearer to them. A dynamic body writes its world pose to its object after every fixed
/// step; a kinematic one takes its object's world pose before every step and pushes dynamic bodies without
/// being pushed. Works without a physics world too: values are kept and the pose is the object's.
class Rigidbody : public Component {
    RACER_OBJECT(Rigidbody, Component)

public:
    ~Rigidbody() override;

    // Mode.
    [[nodiscard]] bool IsKinematic() const { return isKinematic_; }
    /// Switching to dynamic starts from rest; switching to kinematic stops the body where it is.
    void SetKinematic(bool kinematic);
    [[nodiscard]] bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    [[nodiscard]] float Mass() const { return mass_; }
    /// Clamped to at least 1e-4.
    void SetMass(float mass);
    /// Linear damping per second: v *= 1 / (1 + drag * dt) each step.
    [[nodiscard]] float Drag() const { return drag_; }
    void SetDrag(float drag);
    [[nodiscard]] float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    [[nodiscard]] int Constraints() const { return constraints_; }
    /// A combination of RigidbodyConstraints flags.
    void SetConstraints(int constraints);

    // Pose.
    /// World position of the body's object.
    [[nodiscard]] Vec3 Position() const;
    /// Teleports the body (and its object) at once; no sweep, velocity kept.
    void SetPosition(Vec3 position);
    [[nodiscard]] Quat Rotation() const;
    /// Teleports the body's rotation (and its object's) at once.
    void SetRotation(Quat rotation);
    /// Kinematic bodies: moves there over the next fixed step, pushing dynamic bodies; dynamic bodies: teleports.
    void MovePosition(Vec3 position);
    /// Kinematic bodies: turns there over the next fixed step; dynamic bodies: teleports.
    void MoveRotation(Quat rotation);

    // Motion.
    /// World linear velocity; zero for a kinematic body that is not being moved.
    [[nodiscard]] Vec3 Velocity() const;
    /// Ignored on kinematic bodies.
    void SetVelocity(Vec3 velocity);
    /// World angular velocity in radians per second.
    [[nodiscard]] Vec3 AngularVelocity() const;
    /// Ignored on kinematic bodies.
    void SetAngularVelocity(Vec3 angularVelocity);
    /// Velocity of the body at a world point, rotation included.
    [[nodiscard]] Vec3 GetPointVelocity(Vec3 worldPoint) const;

    // Mass distribution.
    /// Centre of mass in the object's local frame; computed from the solid colliders until set.
    [[nodiscard]] Vec3 CenterOfMass() const;
    /// Fixes the centre of mass (local frame); the object's pose does not move.
    void SetCenterOfMass(Vec3 localCenter);
    /// Goes back to the centre of mass computed from the colliders.
    void ResetCenterOfMass();
    [[nodiscard]] Vec3 WorldCenterOfMass() const;

    // Forces; all are ignored on kinematic bodies.
    /// World-space force; Force/Acceleration act over the next fixed step only.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Force in the body's local axes.
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// World-space force at a world point: adds the torque (point - centre of mass) x force.
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    /// World-space torque; Force/Acceleration act over the next fixed step only.
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Torque in the body's local axes.
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // Sleep.
    [[nodiscard]] bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ApplyLinear(Vec3 value, ForceMode mode);
    void ApplyAngular(Vec3 value, ForceMode mode);
    void Changed();  ///< a setting the simulated body must pick up

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool automaticCenterOfMass_ = true;
    Vec3 centerOfMass_;
    int constraints_ = kConstraintNone;

    // Kept while the body is not simulated, and as the pending forces of the next step.
    Vec3 velocity_;
    Vec3 angularVelocity_;
    Vec3 pendingForce_;
    Vec3 pendingTorque_;
    bool hasMoveTarget_ = false;
    Vec3 movePosition_;
    bool hasMoveRotation_ = false;
    Quat moveRotation_;

    PhysicsWorld* physics_ = nullptr;
    void* proxy_ = nullptr;
};

}  // namespace platform

RACER_ENUM_NAMES(platform::ForceMode, "Force", "Acceleration", "Impulse", "VelocityChange");
