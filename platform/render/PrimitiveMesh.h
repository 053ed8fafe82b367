#pragma once
#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveShape.h"

namespace platform {

/// Builds the unit mesh of a shape, to be scaled by the renderer's size: every shape spans [-0.5, 0.5] on each
/// axis (the plane has no thickness). A capsule's caps depend on its proportions, so it takes its
/// height-to-diameter ratio (at least 1: a shorter capsule is a sphere).
[[nodiscard]] Mesh BuildPrimitiveMesh(PrimitiveShape shape, float capsuleHeightOverDiameter = 2.0f);

}  // namespace platform
