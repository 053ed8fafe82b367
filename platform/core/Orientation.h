#pragma once
#include "platform/core/Math.h"

namespace platform {

/// Spherical interpolation along the shorter arc, t clamped to [0, 1]: the angle to `b` shrinks by the fraction t.
[[nodiscard]] Quat Slerp(const Quat& a, const Quat& b, float t);

/// The rotation whose forward (+z) is `forward` and whose up lies in the plane of `forward` and `up`.
/// A zero `forward` gives the identity; a `forward` along `up` keeps world +z as the reference for its roll.
[[nodiscard]] Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

}  // namespace platform
