#pragma once
#include <cstdint>

#include "platform/physics/Collider.h"

namespace platform {

/// Which sides of the capsule touched something during the last Move (bit flags).
enum CollisionFlags : int {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

/// An upright capsule mover that slides along solid colliders (collide-and-slide with sweeps) and reports
/// ground contact. It moves only through Move; it takes part in contacts as a kinematic capsule (it enters
/// triggers). Without a physics world Move moves the object freely and reports no contact.
class CharacterController : public Collider {
    RACER_OBJECT(CharacterController, Collider)

public:
    /// Moves by `displacement` (world units, this call only), sliding along walls and slopes; returns the
    /// CollisionFlags touched. Motions shorter than minMoveDistance are skipped.
    int Move(Vec3 displacement);
    /// True when the last Move touched ground (a surface no steeper than slopeLimit) below the capsule.
    [[nodiscard]] bool IsGrounded() const { return grounded_; }
    [[nodiscard]] int LastCollisionFlags() const { return flags_; }
    /// World velocity of the last Move: actual displacement / the frame's delta time.
    [[nodiscard]] Vec3 Velocity() const { return velocity_; }

    [[nodiscard]] float Height() const { return height_; }
    void SetHeight(float height);
    [[nodiscard]] float Radius() const { return radius_; }
    void SetRadius(float radius);
    [[nodiscard]] float SlopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = Clamp(degrees, 0.0f, 180.0f); }
    [[nodiscard]] float StepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset) { stepOffset_ = offset < 0 ? 0 : offset; }
    [[nodiscard]] float SkinWidth() const { return skinWidth_; }
    [[nodiscard]] ColliderShape Shape() const override;

private:
    float height_ = 2.0f;
    float radius_ = 0.5f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    bool grounded_ = false;
    int flags_ = kCollidedNone;
    Vec3 velocity_;
};

}  // namespace platform
