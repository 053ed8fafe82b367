#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class SplinePath;

/// Draws a track spline as a flat ribbon `width` wide (times each point's size), lifted `heightOffset` above the
/// curve, with kerbs `edgeWidth` wide along both borders, striped every `stripeLength` metres when
/// `edgeStripeMaterial` is set. The spline is `spline`, else the SplinePath on the same object. Meshes are in
/// world space and rebuilt when the spline's points, type or pose, the width or the striping change.
class TrackRenderer : public Component {
    RACER_OBJECT(TrackRenderer, Component)

public:
    [[nodiscard]] SplinePath* Spline() const;
    void SetSpline(SplinePath* path);
    void SetWidth(float metres) { width = metres; }
    [[nodiscard]] float Width() const { return width; }
    void SetMaterials(Material* road, Material* edge, Material* edgeStripe);
    [[nodiscard]] Material* RoadMaterial() const { return material.Get(); }
    [[nodiscard]] Material* EdgeMaterial() const { return edgeMaterial.Get(); }
    [[nodiscard]] Material* EdgeStripeMaterial() const { return edgeStripeMaterial.Get(); }

    /// The road ribbon, the plain kerb segments and the striped kerb segments, rebuilt first when stale.
    [[nodiscard]] const Mesh& RoadMesh() const;
    [[nodiscard]] const Mesh& EdgeMesh() const;
    [[nodiscard]] const Mesh& EdgeStripeMesh() const;

private:
    void Rebuild() const;
    [[nodiscard]] bool IsStale() const;

    Ref<SplinePath> spline;
    float width = 6.0f;
    float heightOffset = 0.02f;
    float edgeWidth = 0.5f;
    float stripeLength = 2.0f;
    float sampleSpacing = 1.0f;
    Ref<Material> material;
    Ref<Material> edgeMaterial;
    Ref<Material> edgeStripeMaterial;

    mutable Mesh road_;
    mutable Mesh edge_;
    mutable Mesh edgeStripe_;
    mutable const SplinePath* builtFor_ = nullptr;
    mutable uint64_t builtRevision_ = 0;
    mutable Vec3 builtPosition_;
    mutable Quat builtRotation_;
    mutable Vec3 builtScale_;
    mutable float builtWidth_ = -1;
    mutable bool builtStriped_ = false;
};

}  // namespace platform
