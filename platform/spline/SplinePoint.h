#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/reflect/TypeInfo.h"

namespace platform {

/// One control point of a track spline: the whole record that levels save and restore.
/// Tangent handles are positions in the same space as `position` (not offsets), so they move with it.
struct SplinePoint {
    RACER_STRUCT(SplinePoint)

    /// How the two handles relate when an author edits one of them; evaluation reads the handles as they are.
    enum class TangentMode : int32_t { SmoothMirrored, Broken, SmoothFree };

    Vec3 position;
    Color color;
    Vec3 normal = Vec3::Up();
    float size = 1.0f;
    Vec3 tangent;   ///< handle before the point (used by Bezier splines)
    Vec3 tangent2;  ///< handle after the point (used by Bezier splines)
    TangentMode tangentMode = TangentMode::SmoothMirrored;

    /// A point at `p` with both handles on it.
    static SplinePoint At(Vec3 p) {
        SplinePoint s;
        s.position = s.tangent = s.tangent2 = p;
        return s;
    }
    bool operator==(const SplinePoint&) const = default;
};

}  // namespace platform

template <>
struct platform::reflect::EnumNames<platform::SplinePoint::TangentMode> {
    static std::vector<std::string> Get() { return {"SmoothMirrored", "Broken", "SmoothFree"}; }
};
