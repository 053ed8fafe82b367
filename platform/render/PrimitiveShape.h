#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/reflect/TypeInfo.h"

namespace platform {

/// The procedural shapes a MeshRenderer draws. Sizes are full extents: a Box of size (x, y, z); a Cylinder and a
/// Capsule of diameter x (and z) and total height y, standing along y; a Sphere of diameters (x, y, z); a Plane of
/// x by z lying in the XZ plane, facing +y; a Cone of base diameter x (and z) and height y, its point up.
enum class PrimitiveShape : int32_t { Box, Cylinder, Sphere, Capsule, Plane, Cone };

}  // namespace platform

RACER_ENUM_NAMES(platform::PrimitiveShape, "Box", "Cylinder", "Sphere", "Capsule", "Plane", "Cone");
