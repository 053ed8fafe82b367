/*
 * Turns a spline into strip meshes for the road, its plain kerbs and their alternate stripes, and
 * keeps them between calls. The mesh getters build on demand: each asks IsStale, which compares
 * the current path, its pose, the width and the striping with what Rebuild last recorded. Rebuild
 * refills all three meshes at once, sampling the path at even distances and handing the edge lines
 * to AddStrip.
 */
#include "platform/render/TrackRenderer.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/spline/SplinePath.h"

RACER_DEFINE_TYPE(platform::TrackRenderer, "TrackRenderer") {
    type.Field("spline", &platform::TrackRenderer::spline);
    type.Field("width", &platform::TrackRenderer::width);
    type.Field("heightOffset", &platform::TrackRenderer::heightOffset);
    type.Field("edgeWidth", &platform::TrackRenderer::edgeWidth);
    type.Field("stripeLength", &platform::TrackRenderer::stripeLength);
    type.Field("sampleSpacing", &platform::TrackRenderer::sampleSpacing).Range(0.05, 1000);  // sets the mesh size
    type.Field("material", &platform::TrackRenderer::material);
    type.Field("edgeMaterial", &platform::TrackRenderer::edgeMaterial);
    type.Field("edgeStripeMaterial", &platform::TrackRenderer::edgeStripeMaterial);
}

namespace platform {
namespace {

/// Appends a strip between two edge polylines (`left` and `right` per sample) facing `normals`.
void AddStrip(Mesh& mesh, const std::vector<Vec3>& left, const std::vector<Vec3>& right,
              const std::vector<Vec3>& normals, const std::vector<float>& v, size_t from, size_t to) {
    // Samples from and to are both included, with two vertices each: 0 to 2 gives 6 vertices and 2
    // quads, the second with a = 2 and triangles (2, 3, 5) and (2, 5, 4).
    if (to <= from) return;
    uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t i = from; i <= to; ++i) {
        mesh.vertices.push_back({left[i], normals[i], {0, v[i]}});
        mesh.vertices.push_back({right[i], normals[i], {1, v[i]}});
    }
    for (uint32_t k = 0; k < static_cast<uint32_t>(to - from); ++k) {
        uint32_t a = base + 2 * k;
        mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

}  // namespace

SplinePath* TrackRenderer::Spline() const {
    if (spline) return spline.Get();
    return HasOwner() ? Owner().GetComponent<SplinePath>() : nullptr;
}

void TrackRenderer::SetSpline(SplinePath* path) { spline = path; }

void TrackRenderer::SetMaterials(Material* road, Material* edge, Material* edgeStripe) {
    material = road;
    edgeMaterial = edge;
    edgeStripeMaterial = edgeStripe;
}

bool TrackRenderer::IsStale() const {
    const SplinePath* path = Spline();
    // Only the presence of a stripe material counts, since it decides which mesh the stripes go
    // into; swapping one for another needs no rebuild.
    if (path != builtFor_ || width != builtWidth_ || static_cast<bool>(edgeStripeMaterial) != builtStriped_)
        return true;
    if (!path) return false;
    const SceneObject& o = path->Owner();
    return path->Revision() != builtRevision_ || o.Position() != builtPosition_ || o.Rotation() != builtRotation_ ||
           o.LossyScale() != builtScale_;
}

const Mesh& TrackRenderer::RoadMesh() const {
    if (IsStale()) Rebuild();
    return road_;
}

const Mesh& TrackRenderer::EdgeMesh() const {
    if (IsStale()) Rebuild();
    return edge_;
}

const Mesh& TrackRenderer::EdgeStripeMesh() const {
    if (IsStale()) Rebuild();
    return edgeStripe_;
}

void TrackRenderer::Rebuild() const {
    road_.Clear();
    edge_.Clear();
    edgeStripe_.Clear();
    const SplinePath* path = Spline();
    // Recorded ahead of the early returns, so a missing or too short path leaves empty meshes that
    // count as current, not a rebuild at each call.
    builtFor_ = path;
    builtWidth_ = width;
    builtStriped_ = static_cast<bool>(edgeStripeMaterial);
    if (!path) return;
    builtRevision_ = path->Revision();
    builtPosition_ = path->Owner().Position();
    builtRotation_ = path->Owner().Rotation();
    builtScale_ = path->Owner().LossyScale();
    if (path->PointCount() < 2) return;

    const float length = path->Length();
    // The negated test catches NaN too. A positive length gives at least 2 samples, so the
    // division by count - 1 below is never by zero.
    if (!(length > 0) || !std::isfinite(length)) return;
    // Below the sample cap the spacing is an upper bound, as the steps are evened out to end on
    // the path's length: 100 m at 1.5 m gives 68 samples about 1.49 m apart.
    const float spacing = std::max(0.05f, std::isfinite(sampleSpacing) ? sampleSpacing : 1.0f);
    // Bounded so that a tiny spacing on a long track cannot exhaust memory.
    const size_t count = std::min<size_t>(20000, static_cast<size_t>(std::ceil(length / spacing)) + 1);
    std::vector<Vec3> roadL(count), roadR(count), kerbOutL(count), kerbOutR(count), up(count);
    std::vector<float> v(count), dist(count);
    const float halfWidth = 0.5f * std::max(0.0f, width);
    const float kerb = std::max(0.0f, edgeWidth);
    for (size_t i = 0; i < count; ++i) {
        float d = length * static_cast<float>(i) / static_cast<float>(count - 1);
        SplineSample s = path->EvaluateAtDistance(d);
        // The sample's size scales the road but not the kerb: width 10 and size 1.2 put the road
        // edge at 6 m, and a 0.5 m kerb ends at 6.5 m.
        float half = halfWidth * (std::isfinite(s.size) && s.size > 0 ? s.size : 1.0f);
        Vec3 lift = s.up * heightOffset;
        roadL[i] = s.position - s.right * half + lift;
        roadR[i] = s.position + s.right * half + lift;
        Vec3 kerbLift = s.up * (heightOffset * 2.0f);
        kerbOutL[i] = s.position - s.right * (half + kerb) + kerbLift;
        kerbOutR[i] = s.position + s.right * (half + kerb) + kerbLift;
        up[i] = s.up;
        dist[i] = d;
        // Texture v grows by 1 per road width travelled, or per metre on roads narrower than 1 m.
        v[i] = d / std::max(1.0f, 2.0f * halfWidth);
    }
    AddStrip(road_, roadL, roadR, up, v, 0, count - 1);

    if (kerb > 0) {
        // Kerbs sit slightly above the road so that they win the depth test along the border.
        std::vector<Vec3> innerL(count), innerR(count);
        for (size_t i = 0; i < count; ++i) {
            innerL[i] = roadL[i] + up[i] * heightOffset;
            innerR[i] = roadR[i] + up[i] * heightOffset;
        }
        const float stripe = stripeLength > 0 && std::isfinite(stripeLength) ? stripeLength : length;
        size_t start = 0;
        // Cuts the kerbs where the stripe number changes, always at a sample. With samples each
        // metre over 6 m and stripes of 2 m, the runs are 0 to 2 (plain), 2 to 4 (striped) and 4
        // to 6 (plain). Each run starts on the sample that ended the last, so no gap opens.
        for (size_t i = 1; i <= count - 1; ++i) {
            bool boundary =
                i == count - 1 || static_cast<int64_t>(dist[i] / stripe) != static_cast<int64_t>(dist[start] / stripe);
            if (!boundary) continue;
            bool striped = edgeStripeMaterial && (static_cast<int64_t>(dist[start] / stripe) % 2 == 1);
            Mesh& target = striped ? edgeStripe_ : edge_;
            AddStrip(target, kerbOutL, innerL, up, v, start, i);
            AddStrip(target, innerR, kerbOutR, up, v, start, i);
            start = i;
        }
    }
    OrientTrianglesToNormals(road_);
    OrientTrianglesToNormals(edge_);
    OrientTrianglesToNormals(edgeStripe_);
}

}  // namespace platform
