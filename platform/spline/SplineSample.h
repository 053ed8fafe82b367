#pragma once
#include "platform/core/Math.h"

namespace platform {

/// The spline evaluated at one parameter, in world space.
struct SplineSample {
    double percent = 0;  ///< the parameter in [0, 1]
    Vec3 position;
    Vec3 forward = Vec3::Forward();  ///< unit tangent in the direction of travel
    Vec3 up = Vec3::Up();            ///< unit normal, perpendicular to `forward`
    Vec3 right = Vec3::Right();      ///< Cross(up, forward): lateral direction of offsets
    float size = 1.0f;
    Color color;
    /// The frame as a rotation looking along `forward` with `up` as up.
    [[nodiscard]] Quat Rotation() const;
};

}  // namespace platform
