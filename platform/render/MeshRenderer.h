#pragma once
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/PrimitiveShape.h"

namespace platform {

/// Draws a procedural shape of `size` (full extents, see PrimitiveShape) centred at `center` in the owner's
/// local space, with a shared material. Drawn while the component is enabled and its object active, and, with a
/// `cullDistance` above 0, only while its centre lies within that many metres of the camera.
class MeshRenderer : public Component {
    RACER_OBJECT(MeshRenderer, Component)

public:
    [[nodiscard]] PrimitiveShape Shape() const { return shape; }
    void SetShape(PrimitiveShape value) { shape = value; }
    [[nodiscard]] Vec3 Size() const { return size; }
    void SetSize(Vec3 value) { size = value; }
    [[nodiscard]] Vec3 Center() const { return center; }
    void SetCenter(Vec3 value) { center = value; }
    /// Metres from the camera beyond which it is not drawn; 0 draws it at any distance.
    [[nodiscard]] float CullDistance() const { return cullDistance; }
    void SetCullDistance(float value) { cullDistance = value; }
    /// The shared material; null draws the engine's default grey.
    [[nodiscard]] Material* SharedMaterial() const { return material.Get(); }
    void SetSharedMaterial(Material* value) { material = value; }

private:
    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 size = Vec3::One();
    Vec3 center;
    Ref<Material> material;
    float cullDistance = 0;
};

}  // namespace platform
