#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/reflect/TypeInfo.h"

namespace platform {

/// How one joint of a model moves while a state plays: Euler `rotations` (degrees, applied after the joint's rest
/// rotation) and `offsets` (added to its rest position), each a list of keys spread evenly over one play. A
/// looping state wraps from its last key back to its first; a channel without keys stays at rest.
struct JointTrack {
    RACER_STRUCT(JointTrack)
    /// Name of a descendant of the animated object (the first one found depth-first).
    std::string joint;
    std::vector<Vec3> rotations;
    std::vector<Vec3> offsets;
};

/// The value of evenly spread `keys` at `normalized` time (1 is one play), eased between neighbouring keys. Looping
/// keys repeat every play and wrap last-to-first; otherwise the keys span [0, 1] and the ends hold. No keys: zero.
[[nodiscard]] Vec3 SampleJointKeys(const std::vector<Vec3>& keys, float normalized, bool loop);

}  // namespace platform
