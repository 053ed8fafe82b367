#pragma once
// Internal to platform/physics: exact yes/no overlap tests between the query volumes and collider volumes.
#include "platform/core/Math.h"

namespace platform::detail {

/// A collider or query volume in world space.
struct Volume {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 center;
    Quat rotation;
    Vec3 halfExtents;       ///< Box
    float radius = 0;       ///< Sphere, Capsule
    float halfSegment = 0;  ///< Capsule: half the distance between the two cap centres
    int axis = 1;           ///< Capsule: local axis of the segment
};

/// True when the two volumes overlap or touch.
[[nodiscard]] bool Overlaps(const Volume& a, const Volume& b);

}  // namespace platform::detail
