#include "platform/render/DrawBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/render/PrimitiveMesh.h"

namespace platform {
namespace {

constexpr std::array<float, 9> kIdentity3{1, 0, 0, 0, 1, 0, 0, 0, 1};

}  // namespace

std::array<float, 9> NormalMatrix(const Matrix4& m) {
    float a = m.At(0, 0), b = m.At(0, 1), c = m.At(0, 2);
    float d = m.At(1, 0), e = m.At(1, 1), f = m.At(1, 2);
    float g = m.At(2, 0), h = m.At(2, 1), i = m.At(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-12f) return kIdentity3;
    float k = 1.0f / det;
    // The inverse transpose is the cofactor matrix over det, stored column by column.
    return {A * k, D * k, G * k, B * k, E * k, H * k, C * k, F * k, I * k};
}

namespace {

/// The mesh that draws an item: its own, else its primitive (every capsule proportion shares one).
struct MeshKey {
    const Mesh* mesh;
    PrimitiveShape shape;
};
MeshKey KeyOf(const DrawItem& item) { return {item.mesh, item.mesh ? PrimitiveShape::Box : item.shape}; }

/// Orders items of one kind together: -1, 0 or 1 as `a` sorts before, with or after `b`.
int CompareKind(const DrawItem& a, bool translucentA, const DrawItem& b, bool translucentB) {
    if (translucentA != translucentB) return translucentA ? 1 : -1;
    const MeshKey ka = KeyOf(a), kb = KeyOf(b);
    if (ka.mesh != kb.mesh) return std::less<const Mesh*>{}(ka.mesh, kb.mesh) ? -1 : 1;
    if (ka.shape != kb.shape) return ka.shape < kb.shape ? -1 : 1;
    if (a.mesh) {
        if (a.firstIndex != b.firstIndex) return a.firstIndex < b.firstIndex ? -1 : 1;
        if (a.indexCount != b.indexCount) return a.indexCount < b.indexCount ? -1 : 1;
        if (a.closedMesh != b.closedMesh) return a.closedMesh ? 1 : -1;
    }
    if (int t = a.texture.compare(b.texture); t != 0) return t < 0 ? -1 : 1;
    // A texture's tiling only matters when there is a texture to tile.
    if (a.texture.empty()) return 0;
    if (a.textureTiling.x != b.textureTiling.x) return a.textureTiling.x < b.textureTiling.x ? -1 : 1;
    if (a.textureTiling.y != b.textureTiling.y) return a.textureTiling.y < b.textureTiling.y ? -1 : 1;
    return 0;
}

}  // namespace

DrawBatcher::DrawBatcher() {
    runs_.reserve(kReservedBatches);
    batches_.reserve(kReservedBatches);
}

void DrawBatcher::Build(const DrawList& list) {
    entries_.clear();
    runs_.clear();
    batches_.clear();
    instances_.clear();
    const Vec3 eye = list.cameraPosition;
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        entries_.push_back(
            {&item, (item.boundsCenter - eye).SqrMagnitude(), static_cast<uint32_t>(i), IsTranslucent(item.color)});
    }
    // Kind by kind; inside a kind opaque items near to far and translucent ones far to near.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (int kind = CompareKind(*a.item, a.translucent, *b.item, b.translucent); kind != 0) return kind < 0;
        if (a.distance != b.distance) return a.translucent ? a.distance > b.distance : a.distance < b.distance;
        return a.index < b.index;
    });
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (i == 0 || CompareKind(*entries_[i - 1].item, entries_[i - 1].translucent, *e.item, e.translucent) != 0)
            runs_.push_back({i, i});
        runs_.back().end = i + 1;
    }
    // A run's first entry is its nearest opaque item or its farthest translucent one.
    std::sort(runs_.begin(), runs_.end(), [this](const Run& a, const Run& b) {
        const Entry& ea = entries_[a.begin];
        const Entry& eb = entries_[b.begin];
        if (ea.translucent != eb.translucent) return eb.translucent;
        if (ea.distance != eb.distance) return ea.translucent ? ea.distance > eb.distance : ea.distance < eb.distance;
        return ea.index < eb.index;
    });
    for (const Run& run : runs_) {
        const DrawItem& first = *entries_[run.begin].item;
        DrawBatch& batch = batches_.emplace_back();
        batch.mesh = first.mesh;
        batch.shape = first.mesh ? PrimitiveShape::Box : first.shape;
        batch.texture = first.texture;
        batch.textureTiling = first.textureTiling;
        batch.translucent = entries_[run.begin].translucent;
        batch.cullBackFaces = first.mesh ? first.closedMesh : first.shape != PrimitiveShape::Plane;
        batch.firstIndex = first.mesh ? first.firstIndex : 0;
        batch.indexCount = first.mesh ? first.indexCount : 0;
        batch.firstInstance = static_cast<uint32_t>(instances_.size());
        batch.instanceCount = run.end - run.begin;
        for (uint32_t i = run.begin; i < run.end; ++i) {
            const DrawItem& item = *entries_[i].item;
            DrawInstance& instance = instances_.emplace_back();
            // World-space meshes are drawn where they are.
            instance.model = item.mesh ? Matrix4{}.m : item.model.m;
            instance.normalMatrix = item.mesh ? kIdentity3 : NormalMatrix(item.model);
            instance.color = item.color;
            instance.capsuleCapScale =
                !item.mesh && item.shape == PrimitiveShape::Capsule ? CapsuleCapScale(item.size) : 1.0f;
        }
    }
}

}  // namespace platform
