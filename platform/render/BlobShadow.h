#pragma once
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform {

/// Where and how a blob shadow lies this frame: a horizontal disc on the ground, turned with its owner's heading.
struct BlobShadowPose {
    Vec3 position;    ///< on the ground (plus the lift), under the owner's centre
    Quat rotation;    ///< about the vertical only: the owner's heading
    Vec2 size;        ///< full extents along the owner's right and forward
    float alpha = 0;  ///< the material's opacity times the fade with height; 0 draws nothing
};

/// A soft dark disc on the ground under its owner, drawn with the shared material (a translucent radial-gradient
/// texture) as a Plane: it follows the owner's x and z and heading, but stays at `groundHeight` when the owner jumps
/// or flies, shrinking towards `minScale` and fading out as the owner's centre rises to `fadeHeight` above the
/// ground. Drawn while enabled on an active object, never merged into the static scenery (it moves with its owner).
/// Purely visual: no collider, no physics, no randomness; nothing in a race reads it.
class BlobShadow : public Component {
    RACER_OBJECT(BlobShadow, Component)

public:
    /// The pose the frame draws, from the owner's pose now.
    [[nodiscard]] BlobShadowPose Pose() const;

    /// Full extents on the ground (across, along the owner's heading) while the owner stands on it, in metres.
    [[nodiscard]] Vec2 Size() const { return size; }
    void SetSize(Vec2 value) { size = value; }
    /// The point in the owner's local space whose height above the ground fades the shadow and whose x and z it
    /// lies under.
    [[nodiscard]] Vec3 Center() const { return center; }
    void SetCenter(Vec3 value) { center = value; }
    /// World height of the ground the shadow lies on.
    [[nodiscard]] float GroundHeight() const { return groundHeight; }
    void SetGroundHeight(float value) { groundHeight = value; }
    /// Metres above the ground it is drawn at, so it sits over the road and markings instead of fighting them.
    [[nodiscard]] float Lift() const { return lift; }
    void SetLift(float value) { lift = value; }
    /// Height of the centre above its resting height at which the shadow has faded out.
    [[nodiscard]] float FadeHeight() const { return fadeHeight; }
    void SetFadeHeight(float value) { fadeHeight = value; }
    /// The share of its size left at `fadeHeight`.
    [[nodiscard]] float MinScale() const { return minScale; }
    void SetMinScale(float value) { minScale = value; }
    [[nodiscard]] Material* SharedMaterial() const { return material.Get(); }
    void SetSharedMaterial(Material* value) { material = value; }

private:
    Ref<Material> material;
    Vec2 size{1, 1};
    Vec3 center;
    float groundHeight = 0;
    float lift = 0.04f;
    float fadeHeight = 4;
    float minScale = 0.5f;
};

}  // namespace platform
