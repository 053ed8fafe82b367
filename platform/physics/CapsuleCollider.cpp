/*
 * A capsule volume whose setters normalise their input and request a rebuild only on a real
 * change, while Shape derives consistent geometry from the stored fields.
 */
#include "platform/physics/CapsuleCollider.h"
#include "platform/reflect/TypeBuilder.h"

namespace platform {

RACER_DEFINE_TYPE(platform::CapsuleCollider, "CapsuleCollider") {
    type.Field("radius", &CapsuleCollider::radius_);
    type.Field("height", &CapsuleCollider::height_);
    type.Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
    radius = std::fabs(radius);
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height = std::fabs(height);
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    axis = std::clamp(axis, 0, 2);
    if (direction_ == axis) return;
    direction_ = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    // Reflected writes bypass the setters, so sign and axis are corrected here as well. Radius 0.5
    // with height 0.6 gives a height of 1.0, room for both caps; height_ itself stays 0.6.
    s.radius = std::fabs(radius_);
    s.height = std::max(std::fabs(height_), 2.0f * s.radius);
    s.axis = std::clamp(direction_, 0, 2);
    return s;
}

}  // namespace platform
