#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A box volume: `size` is the full edge length per local axis, scaled by the object's scale.
class BoxCollider : public Collider {
    RACER_OBJECT(BoxCollider, Collider)

public:
    [[nodiscard]] Vec3 Size() const { return size_; }
    /// Negative components are taken as their magnitude.
    void SetSize(Vec3 size);
    [[nodiscard]] ColliderShape Shape() const override;

private:
    Vec3 size_ = Vec3::One();
};

}  // namespace platform
