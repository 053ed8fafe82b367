#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A capsule volume along a local axis (`direction` 0 = x, 1 = y, 2 = z); `height` includes both caps and is
/// never less than twice the radius.
class CapsuleCollider : public Collider {
    RACER_OBJECT(CapsuleCollider, Collider)

public:
    [[nodiscard]] float Radius() const { return radius_; }
    void SetRadius(float radius);
    [[nodiscard]] float Height() const { return height_; }
    void SetHeight(float height);
    [[nodiscard]] int Direction() const { return direction_; }
    /// Values outside 0..2 are clamped.
    void SetDirection(int axis);
    [[nodiscard]] ColliderShape Shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace platform
