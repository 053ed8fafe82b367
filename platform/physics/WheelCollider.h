#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// Where a wheel touched the ground at the last fixed step.
struct WheelHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;            ///< from the wheel's centre down to the ground
    Collider* collider = nullptr;  ///< valid during the frame of the query only
};

/// A wheel that senses the ground with a downward ray (along its object's -up) of length
/// suspensionDistance + radius from its centre, cast at every fixed step. It has no volume: it is found by no
/// query and raises no contact; it ignores triggers, its own rigid body's colliders and ignored layer pairs.
class WheelCollider : public Collider {
    RACER_OBJECT(WheelCollider, Collider)

public:
    [[nodiscard]] float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius < 0 ? -radius : radius; }
    [[nodiscard]] float SuspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float distance) { suspensionDistance_ = distance < 0 ? -distance : distance; }
    [[nodiscard]] float Mass() const { return mass_; }
    /// Ground contact as of the last fixed step; false while disabled or without a physics world.
    [[nodiscard]] bool IsGrounded() const { return grounded_; }
    /// Fills `hit` and returns true when grounded.
    bool GetGroundHit(WheelHit& hit) const;

    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    float mass_ = 20.0f;
    bool grounded_ = false;
    WheelHit hit_;
    Ref<Collider> hitCollider_;
};

}  // namespace platform
