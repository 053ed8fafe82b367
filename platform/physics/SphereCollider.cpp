/*
 * Keeps a sphere's radius non-negative when set and describes the sphere as a shape, reporting
 * only real changes of radius.
 */
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/TypeBuilder.h"

namespace platform {

RACER_DEFINE_TYPE(platform::SphereCollider, "SphereCollider") { type.Field("radius", &SphereCollider::radius_); }

void SphereCollider::SetRadius(float radius) {
    radius = std::fabs(radius);
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    // The registered field refers to radius_ itself, not SetRadius, so the sign is dropped here
    // too.
    s.radius = std::fabs(radius_);
    return s;
}

}  // namespace platform
