/*
 * Exposes the filter's fields to reflection and tests one finger against its conditions, stopping
 * at the first that fails.
 */
#include "platform/input/Finger.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/core/SceneObject.h"

namespace platform {

RACER_DEFINE_TYPE(platform::FingerFilter, "FingerFilter") {
    type.Field("ignoreStartedOverGui", &FingerFilter::ignoreStartedOverGui);
    type.Field("requiredFingerCount", &FingerFilter::requiredFingerCount);
    type.Field("requiredMouseButtons", &FingerFilter::requiredMouseButtons);
    type.Field("requiredSelectable", &FingerFilter::requiredSelectable);
}

bool FingerFilter::Passes(const Finger& finger) const {
    if (ignoreStartedOverGui && finger.startedOverGui) return false;
    // Extra buttons are allowed: mask 1 passes buttons 3 (3 & 1 = 1), but mask 3 rejects buttons
    // 1.
    if (requiredMouseButtons != 0 && (finger.mouseButtons & requiredMouseButtons) != requiredMouseButtons) return false;
    if (requiredSelectable && finger.selectedObject.GetObject() != requiredSelectable.Get()) return false;
    return true;
}

}  // namespace platform
