#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A sphere volume; its radius is scaled by the largest component of the object's scale.
class SphereCollider : public Collider {
    RACER_OBJECT(SphereCollider, Collider)

public:
    [[nodiscard]] float Radius() const { return radius_; }
    /// Negative radii are taken as their magnitude.
    void SetRadius(float radius);
    [[nodiscard]] ColliderShape Shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace platform
