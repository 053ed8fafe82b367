/*
 * Merges opaque, unmoving primitives into world-space meshes and tracks which merged pieces can
 * still stand in for their renderers. Build sorts the parts into groups (one mesh each) and chunks
 * (one index range each) and records how each part looked. In a frame BeginFrame comes first, then
 * Claim checks each drawn renderer against its record and counts it toward its chunk, and the
 * header's Finish turns fully claimed chunks into items through AddRun. Parts, chunks and groups
 * refer to each other by index, so they are emptied together.
 */
#include "platform/render/StaticScenery.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <typeinfo>

#include "platform/core/World.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"

namespace platform {
namespace {

struct Candidate {
    const MeshRenderer* renderer;
    Vec3 center, size;
    Quat rotation;
    int64_t major, minor;  // chunk coordinates along the longer and the shorter axis
};

// Carries the ancestors' verdict down the tree, so one component of another type rules out its
// object and the whole subtree. Objects without components keep the verdict they inherit.
void Gather(const SceneObject& object, bool ancestorsStatic, std::vector<Candidate>& out) {
    bool isStatic = ancestorsStatic;
    // The exact type is compared, so a class derived from MeshRenderer also rules the object out.
    for (const auto& c : object.Components())
        if (const Component& component = *c; typeid(component) != typeid(MeshRenderer)) isStatic = false;
    if (isStatic)
        for (const auto& c : object.Components()) {
            const auto& r = static_cast<const MeshRenderer&>(*c);
            const Material* material = r.SharedMaterial();
            // A skipped renderer never reaches index_, so Claim returns false for it; enabling it
            // later merges nothing until the next Build.
            if (!r.Enabled() || (material && IsTranslucent(material->ShadedColor()))) continue;
            // The same placement the frame's collection gives a renderer.
            out.push_back(
                {&r, object.TransformPoint(r.Center()), Scale(r.Size(), object.LossyScale()), object.Rotation(), 0, 0});
        }
    for (const auto& child : object.Children()) Gather(*child, isStatic, out);
}

Vec3 Apply(const Matrix4& m, Vec3 p) {
    return {m.At(0, 0) * p.x + m.At(0, 1) * p.y + m.At(0, 2) * p.z + m.At(0, 3),
            m.At(1, 0) * p.x + m.At(1, 1) * p.y + m.At(1, 2) * p.z + m.At(1, 3),
            m.At(2, 0) * p.x + m.At(2, 1) * p.y + m.At(2, 2) * p.z + m.At(2, 3)};
}

Vec3 Apply(const std::array<float, 9>& n, Vec3 v) {
    return {n[0] * v.x + n[3] * v.y + n[6] * v.z, n[1] * v.x + n[4] * v.y + n[7] * v.z,
            n[2] * v.x + n[5] * v.y + n[8] * v.z};
}

/// Appends a part's primitive placed in world space, as the lit-mesh vertex shader would place the instance.
void AppendPart(Mesh& out, const Candidate& part, const Mesh& unit, const StretchableCapsule& capsule, Color color) {
    const PrimitiveShape shape = part.renderer->Shape();
    const Matrix4 model = Matrix4::TRS(part.center, part.rotation, part.size);
    const std::array<float, 9> normals = NormalMatrix(model);
    const bool isCapsule = shape == PrimitiveShape::Capsule;
    // A capsule uses its own mesh, whose side values match its vertices by position, so that the
    // part's cap scale can be applied before the model matrix.
    const Mesh& source = isCapsule ? capsule.mesh : unit;
    const float capScale = isCapsule ? CapsuleCapScale(part.size) : 1.0f;
    // Taken before any vertex is added: the source's indices count from 0 and must be shifted past
    // the parts already there. With 24 vertices present, index 3 becomes 27.
    const auto base = static_cast<uint32_t>(out.vertices.size());
    for (size_t i = 0; i < source.vertices.size(); ++i) {
        const MeshVertex v =
            isCapsule ? StretchCapsuleVertex(source.vertices[i], capsule.sides[i], capScale) : source.vertices[i];
        // Normals stay as the shader has them before it normalizes per pixel, so the shading is the instance's.
        out.vertices.push_back({Apply(model, v.position), Apply(normals, v.normal), v.uv});
        out.colors.push_back(color);
    }
    for (uint32_t index : source.indices) out.indices.push_back(base + index);
}

}  // namespace

StaticScenery::StaticScenery() = default;
StaticScenery::~StaticScenery() = default;

// Reaches Gather's verdict by walking up instead of down. It looks at component types alone, so a
// disabled or translucent renderer can pass here and still not be merged.
bool StaticScenery::IsStaticObject(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (const Component& component = *c; typeid(component) != typeid(MeshRenderer)) return false;
    return true;
}

// Destroys the merged meshes, so a draw list whose items point at them must not be used
// afterwards. Leaves dirty_ and frame_ as they are.
void StaticScenery::Clear() {
    parts_.clear();
    index_.clear();
    chunks_.clear();
    groups_.clear();
    claimed_.clear();
}

const Mesh* StaticScenery::MeshOf(const MeshRenderer& renderer) const {
    auto it = index_.find(&renderer);
    return it == index_.end() ? nullptr : &groups_[chunks_[parts_[it->second].chunk].group]->mesh;
}

void StaticScenery::Build(const World& world) {
    Clear();
    // Cleared ahead of the early return, so a world without static parts also counts as built.
    dirty_ = false;
    std::vector<Candidate> candidates;
    for (size_t s = 0; s < world.SceneCount(); ++s)
        for (const auto& root : world.SceneAt(s).RootObjects()) Gather(*root, true, candidates);
    if (candidates.empty()) return;
    // Chunks run along the longer side of the scenery, so the chunks in view are neighbours in the meshes.
    float minX = candidates[0].center.x, maxX = minX, minZ = candidates[0].center.z, maxZ = minZ;
    for (const Candidate& c : candidates) {
        minX = std::min(minX, c.center.x), maxX = std::max(maxX, c.center.x);
        minZ = std::min(minZ, c.center.z), maxZ = std::max(maxZ, c.center.z);
    }
    const bool alongZ = maxZ - minZ >= maxX - minX;
    for (Candidate& c : candidates) {
        // Floor keeps chunks equally wide around the origin: x = -5 falls in chunk -1 and x = 5 in
        // chunk 0, where a plain cast would put both in 0.
        const auto cx = static_cast<int64_t>(std::floor(c.center.x / kChunkSize));
        const auto cz = static_cast<int64_t>(std::floor(c.center.z / kChunkSize));
        c.major = alongZ ? cz : cx;
        c.minor = alongZ ? cx : cz;
    }
    // One mesh per texture with its tiling and open or closed shapes; inside it chunk by chunk, the chunks of one
    // cull distance together (so the ones culled by distance do not split the others' run), each chunk's parts in
    // the scenes' order.
    using GroupKey = std::tuple<bool, std::string, float, float>;
    auto groupKey = [](const Candidate& c) {
        const Material* m = c.renderer->SharedMaterial();
        const std::string texture = m ? std::string(m->ShadedTexture()) : std::string();
        // Untextured parts are all keyed with tiling 1 by 1, so tiling does not split them. The
        // empty texture also covers a null material, which must not be dereferenced here.
        const Vec2 tiling = texture.empty() ? Vec2{1, 1} : m->TextureTiling();
        return GroupKey{c.renderer->Shape() != PrimitiveShape::Plane, texture, tiling.x, tiling.y};
    };
    std::map<GroupKey, std::vector<uint32_t>> byGroup;
    for (uint32_t i = 0; i < candidates.size(); ++i) byGroup[groupKey(candidates[i])].push_back(i);
    auto chunkKey = [&candidates](uint32_t i) {
        const Candidate& c = candidates[i];
        return std::make_tuple(c.renderer->CullDistance(), c.major, c.minor);
    };

    std::map<PrimitiveShape, Mesh> units;
    const StretchableCapsule capsule = BuildStretchableCapsule();
    for (auto& [key, members] : byGroup) {
        std::stable_sort(members.begin(), members.end(),
                         [&chunkKey](uint32_t a, uint32_t b) { return chunkKey(a) < chunkKey(b); });
        // Held by pointer, so a group's mesh keeps its address while groups_ grows.
        auto group = std::make_unique<Group>();
        group->closed = std::get<0>(key);
        group->texture = std::get<1>(key);
        group->tiling = {std::get<2>(key), std::get<3>(key)};
        group->firstChunk = static_cast<uint32_t>(chunks_.size());
        for (size_t m = 0; m < members.size();) {
            // The members are sorted, so equal keys lie side by side and [m, end) is one chunk.
            size_t end = m;
            while (end < members.size() && chunkKey(members[end]) == chunkKey(members[m])) ++end;
            const auto chunkIndex = static_cast<uint32_t>(chunks_.size());
            Chunk& chunk = chunks_.emplace_back();
            chunk.group = static_cast<uint32_t>(groups_.size());
            chunk.firstIndex = static_cast<uint32_t>(group->mesh.indices.size());
            chunk.cullDistance = std::max(0.0f, candidates[members[m]].renderer->CullDistance());
            chunk.parts = static_cast<uint32_t>(end - m);
            // The chunk's sphere holds every part's bounding sphere, so culling it whole hides no visible part.
            Vec3 lo = candidates[members[m]].center, hi = lo;
            for (size_t k = m; k < end; ++k) {
                const Candidate& c = candidates[members[k]];
                // Half the diagonal of the part's box: a size of (3, 4, 12) gives 6.5.
                const float r = 0.5f * c.size.Magnitude();
                lo = {std::min(lo.x, c.center.x - r), std::min(lo.y, c.center.y - r), std::min(lo.z, c.center.z - r)};
                hi = {std::max(hi.x, c.center.x + r), std::max(hi.y, c.center.y + r), std::max(hi.z, c.center.z + r)};
            }
            chunk.center = (lo + hi) * 0.5f;
            chunk.radius = chunk.partReach = 0;
            // A second pass, because reach is measured from the final centre. partReach covers the
            // part centres alone, for the cull distance; radius adds each part's own extent, for
            // the view.
            for (size_t k = m; k < end; ++k) {
                const Candidate& c = candidates[members[k]];
                const float reach = (c.center - chunk.center).Magnitude();
                chunk.partReach = std::max(chunk.partReach, reach);
                chunk.radius = std::max(chunk.radius, reach + 0.5f * c.size.Magnitude());
                const PrimitiveShape shape = c.renderer->Shape();
                auto unit = units.find(shape);
                if (unit == units.end()) unit = units.emplace(shape, BuildPrimitiveMesh(shape)).first;
                const Color color = ColorOf(c.renderer->SharedMaterial());
                AppendPart(group->mesh, c, unit->second, capsule, color);
                index_.emplace(c.renderer, static_cast<uint32_t>(parts_.size()));
                parts_.push_back({c.renderer->Owner().PoseVersion(), shape, c.renderer->Size(), c.renderer->Center(),
                                  c.renderer->SharedMaterial(),
                                  c.renderer->SharedMaterial() ? c.renderer->SharedMaterial()->Revision() : 0, color,
                                  chunkIndex});
            }
            chunk.indexCount = static_cast<uint32_t>(group->mesh.indices.size()) - chunk.firstIndex;
            m = end;
        }
        group->chunkCount = static_cast<uint32_t>(chunks_.size()) - group->firstChunk;
        group->mesh.revision = NextMeshRevision();
        groups_.push_back(std::move(group));
    }
    // A frame claims at most every part: collecting never allocates.
    claimed_.reserve(parts_.size());
}

Color StaticScenery::ColorOf(const Material* material) {
    return material ? material->ShadedColor() : Color{0.7f, 0.7f, 0.7f, 1.0f};
}

// frame_ and the chunks' frame marks start at 0. Counting up first makes the first frame 1, so no
// fresh chunk passes for one already seen.
void StaticScenery::BeginFrame() {
    ++frame_;
    claimed_.clear();
}

// Call it at most once per renderer and frame, since Finish needs the count to equal the chunk's
// parts. When a part breaks the chunk, those claimed earlier in the frame have already returned
// true; they wait in claimed_ and Finish draws them one by one.
bool StaticScenery::Claim(const MeshRenderer& renderer) {
    auto it = index_.find(&renderer);
    if (it == index_.end()) return false;
    Part& part = parts_[it->second];
    Chunk& chunk = chunks_[part.chunk];
    if (chunk.broken) return false;
    // The material pointers are compared before part.material is used, so the stored pointer is
    // followed only while the renderer still has that material.
    bool same = part.poseVersion == renderer.Owner().PoseVersion() && part.shape == renderer.Shape() &&
                part.size == renderer.Size() && part.center == renderer.Center() &&
                part.material == renderer.SharedMaterial();
    // A material edit that leaves its colour and texture as merged changes nothing drawn.
    if (same && part.material && part.material->Revision() != part.materialRevision) {
        same = ColorOf(part.material) == part.color && part.material->ShadedTexture() == groups_[chunk.group]->texture;
        part.materialRevision = part.material->Revision();
    }
    if (!same) {
        chunk.broken = true;
        return false;
    }
    // The first claim of a frame resets the count, which spares BeginFrame a walk over the chunks.
    // A chunk without a claim keeps its old seenFrame, and Whole rejects it.
    if (chunk.seenFrame != frame_) {
        chunk.seenFrame = frame_;
        chunk.seen = 0;
    }
    ++chunk.seen;
    claimed_.push_back({&renderer, part.chunk});
    return true;
}

// Takes the chunks from first up to but not including last, a non-empty range within one group.
// list.cameraPosition must already be set.
void StaticScenery::AddRun(DrawList& list, const Group& group, uint32_t first, uint32_t last) const {
    const Chunk& a = chunks_[first];
    const Chunk& b = chunks_[last - 1];
    DrawItem& item = list.items.emplace_back();
    item.mesh = &group.mesh;
    item.firstIndex = a.firstIndex;
    // Spans the chunks in between too, as their indices are contiguous. With a starting at 300 and
    // b at 336 holding 72, the count is 336 + 72 - 300 = 108.
    item.indexCount = b.firstIndex + b.indexCount - a.firstIndex;
    item.closedMesh = group.closed;
    // The colours are the vertices'.
    item.color = {1, 1, 1, 1};
    item.texture = group.texture;
    item.textureTiling = group.tiling;
    // The run's nearest chunk orders it among the frame's items.
    float best = -1;
    // Squared distances are enough to compare, and as they are never negative, -1 can mean that no
    // chunk is chosen yet.
    for (uint32_t c = first; c < last; ++c) {
        const float d = (chunks_[c].center - list.cameraPosition).SqrMagnitude();
        if (best < 0 || d < best) {
            best = d;
            item.boundsCenter = chunks_[c].center;
            item.boundsRadius = chunks_[c].radius;
        }
    }
}

}  // namespace platform
