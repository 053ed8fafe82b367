/*
 * A box volume whose setter stores edge magnitudes, while Shape halves them into the extents the
 * physics side reads.
 */
#include "platform/physics/BoxCollider.h"
#include "platform/reflect/TypeBuilder.h"

namespace platform {

RACER_DEFINE_TYPE(platform::BoxCollider, "BoxCollider") { type.Field("size", &BoxCollider::size_); }

void BoxCollider::SetSize(Vec3 size) {
    size = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    // Magnitudes are taken again because writes through the reflected field bypass SetSize; an
    // edge of -3 gives 1.5.
    s.halfExtents = Vec3{std::fabs(size_.x), std::fabs(size_.y), std::fabs(size_.z)} * 0.5f;
    return s;
}

}  // namespace platform
