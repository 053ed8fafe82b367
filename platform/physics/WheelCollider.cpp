/*
 * Answers ground queries from the contact kept since the last fixed step, and drops it on disable.
 */
#include "platform/physics/WheelCollider.h"
#include "platform/reflect/TypeBuilder.h"

namespace platform {

RACER_DEFINE_TYPE(platform::WheelCollider, "WheelCollider") {
    type.Field("radius", &WheelCollider::radius_);
    type.Field("suspensionDistance", &WheelCollider::suspensionDistance_);
    type.Field("mass", &WheelCollider::mass_);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    // A null reference here makes the result false even while grounded_ is set, with hit already
    // overwritten.
    hit.collider = hitCollider_.Get();
    return hit.collider != nullptr;
}

void WheelCollider::OnDisable() {
    Collider::OnDisable();
    grounded_ = false;
    hitCollider_.Reset();
}

}  // namespace platform
