#pragma once
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveShape.h"

namespace platform {

/// Builds the unit mesh of a shape, to be scaled by the renderer's size: every shape spans [-0.5, 0.5] on each
/// axis (the plane has no thickness). A capsule's caps depend on its proportions, so it takes its
/// height-to-diameter ratio (at least 1: a shorter capsule is a sphere).
[[nodiscard]] Mesh BuildPrimitiveMesh(PrimitiveShape shape, float capsuleHeightOverDiameter = 2.0f);

/// The cap scale (diameter over height, in (0, 1]) that a capsule of full extents `size` is drawn with: its
/// height-to-diameter ratio clamped to [1, 20] and rounded to twentieths; 1 (a sphere) when the ratio is not finite.
[[nodiscard]] float CapsuleCapScale(Vec3 size);

/// One unit capsule mesh for every proportion: a sphere of diameter 1 split at the equator, whose halves
/// StretchCapsuleVertex moves apart. `sides` holds -1 (lower half) or +1 (upper half) for each vertex.
struct StretchableCapsule {
    Mesh mesh;
    std::vector<float> sides;
};
[[nodiscard]] StretchableCapsule BuildStretchableCapsule();
/// A vertex of the stretchable capsule placed for `capScale` (see CapsuleCapScale): it matches the vertex of
/// BuildPrimitiveMesh(Capsule, 1 / capScale). The lit-mesh vertex shader computes the same on the GPU.
[[nodiscard]] MeshVertex StretchCapsuleVertex(const MeshVertex& v, float side, float capScale);

}  // namespace platform
