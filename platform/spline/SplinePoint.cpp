/*
 * Registers the control point record with the type builder, pairing each listed member with a
 * string name; no value ranges are set here.
 */
#include "platform/spline/SplinePoint.h"
#include "platform/reflect/TypeBuilder.h"

namespace platform {

RACER_DEFINE_TYPE(platform::SplinePoint, "SplinePoint") {
    type.Field("position", &SplinePoint::position);
    type.Field("color", &SplinePoint::color);
    type.Field("normal", &SplinePoint::normal);
    type.Field("size", &SplinePoint::size);
    type.Field("tangent", &SplinePoint::tangent);
    type.Field("tangent2", &SplinePoint::tangent2);
    type.Field("tangentMode", &SplinePoint::tangentMode);
}

}  // namespace platform
