#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/PrimitiveShape.h"

namespace platform {

class MeshRenderer;
class SceneObject;
class World;

/// The scenery that never moves, merged into world-space meshes so a frame draws it as a few items instead of one
/// per part. A MeshRenderer is static when its object and every ancestor hold nothing but MeshRenderers (no
/// rigidbody, animator, script or anything else that could move it), it is enabled and its material is opaque.
/// Static parts are grouped into square ground chunks of one cull distance; the chunks of every part with the same
/// texture (and open or closed shapes) share one mesh whose vertices carry the parts' colours, laid out chunk after
/// chunk along the scenery's longer axis, so neighbouring visible chunks draw as one index range. A chunk is drawn
/// merged only while every one of its parts is drawn and unchanged (pose, shape, size, centre, material and its
/// colour and texture); a part that changes breaks its chunk for good, whose parts are then drawn one by one again.
/// Chunks are culled whole against the view; a chunk that lies partly beyond its cull distance draws its parts one
/// by one, so each part shows exactly where it would on its own.
class StaticScenery {
public:
    /// Side of the square ground chunks in metres.
    static constexpr float kChunkSize = 24.0f;

    StaticScenery();
    ~StaticScenery();
    StaticScenery(const StaticScenery&) = delete;
    StaticScenery& operator=(const StaticScenery&) = delete;

    /// Merges the static renderers of the world's loaded scenes (active or not), dropping an earlier build.
    void Build(const World& world);
    /// Drops every merged part, so each renderer is drawn on its own.
    void Clear();
    /// Asks for a build before the next frame is collected (after a scene load).
    void MarkDirty() { dirty_ = true; }
    [[nodiscard]] bool Dirty() const { return dirty_; }

    /// Parts merged, chunks and meshes (one per texture and open or closed shapes).
    [[nodiscard]] size_t PartCount() const { return parts_.size(); }
    [[nodiscard]] size_t ChunkCount() const { return chunks_.size(); }
    [[nodiscard]] size_t MeshCount() const { return groups_.size(); }
    /// True when `renderer` was merged by the last build.
    [[nodiscard]] bool Holds(const MeshRenderer& renderer) const { return index_.count(&renderer) != 0; }
    /// The merged mesh that holds `renderer`'s part, or null when it is not merged.
    [[nodiscard]] const Mesh* MeshOf(const MeshRenderer& renderer) const;

    /// True when `object` and its ancestors hold only MeshRenderers, so nothing moves it.
    [[nodiscard]] static bool IsStaticObject(const SceneObject& object);

    // One frame's collection (see CollectRenderScene): BeginFrame, Claim for every drawn renderer, then Finish.
    void BeginFrame();
    /// True when the enabled, active `renderer` is drawn with its chunk, so the caller skips it; false when it is
    /// not merged or has changed since the build (which breaks its chunk).
    bool Claim(const MeshRenderer& renderer);
    /// The items of the chunks drawn whole this frame, and the claimed parts of chunks that are not, in `list`;
    /// `inView` tells whether a bounding sphere reaches into the view, `addRenderer` draws a part on its own.
    template <typename InView, typename AddRenderer>
    void Finish(DrawList& list, InView&& inView, AddRenderer&& addRenderer);

private:
    struct Part {
        uint64_t poseVersion;
        PrimitiveShape shape;
        Vec3 size, center;
        const Material* material;
        uint64_t materialRevision;  ///< when it last had the colour and texture merged
        Color color;
        uint32_t chunk;
    };
    struct Chunk {
        uint32_t group;
        uint32_t firstIndex, indexCount;
        Vec3 center;
        float radius;
        float partReach;     ///< the farthest part centre from `center`
        float cullDistance;  ///< its parts'; 0 draws them at any distance
        uint32_t parts;
        uint32_t seen = 0;  ///< parts claimed this frame
        uint64_t seenFrame = 0;
        uint64_t mergedFrame = 0;  ///< the last frame that drew or culled it whole
        bool broken = false;
    };
    struct Group {
        Mesh mesh;
        std::string texture;
        Vec2 tiling;
        bool closed;
        uint32_t firstChunk, chunkCount;
    };
    [[nodiscard]] bool Whole(const Chunk& chunk) const {
        return !chunk.broken && chunk.seenFrame == frame_ && chunk.seen == chunk.parts;
    }
    void AddRun(DrawList& list, const Group& group, uint32_t first, uint32_t last) const;
    [[nodiscard]] static Color ColorOf(const Material* material);

    std::vector<Part> parts_;
    std::unordered_map<const MeshRenderer*, uint32_t> index_;
    std::vector<Chunk> chunks_;
    std::vector<std::unique_ptr<Group>> groups_;
    struct Claimed {
        const MeshRenderer* renderer;
        uint32_t chunk;
    };
    std::vector<Claimed> claimed_;  ///< this frame's, for the chunks not drawn whole
    uint64_t frame_ = 0;
    bool dirty_ = true;
};

template <typename InView, typename AddRenderer>
void StaticScenery::Finish(DrawList& list, InView&& inView, AddRenderer&& addRenderer) {
    for (const auto& group : groups_) {
        // Runs of neighbouring chunks drawn whole; a chunk outside the view may join a run (its triangles clip
        // away), a chunk not drawn whole ends it.
        uint32_t runBegin = 0, runEnd = 0;  // chunks; runEnd is one past the last drawn chunk
        bool open = false;
        auto close = [&] {
            if (open) AddRun(list, *group, runBegin, runEnd);
            open = false;
        };
        for (uint32_t c = group->firstChunk; c < group->firstChunk + group->chunkCount; ++c) {
            Chunk& chunk = chunks_[c];
            if (!Whole(chunk)) {
                close();
                continue;
            }
            if (chunk.cullDistance > 0) {
                const float distance = (chunk.center - list.cameraPosition).Magnitude();
                if (distance - chunk.partReach > chunk.cullDistance) {
                    chunk.mergedFrame = frame_;
                    list.culled += chunk.parts;
                    close();
                    continue;
                }
                // Partly beyond: its parts are culled one by one.
                if (distance + chunk.partReach > chunk.cullDistance) {
                    close();
                    continue;
                }
            }
            chunk.mergedFrame = frame_;
            if (!inView(chunk.center, chunk.radius)) {
                list.culled += chunk.parts;
                continue;
            }
            if (!open) runBegin = c;
            open = true;
            runEnd = c + 1;
        }
        close();
    }
    for (const Claimed& claimed : claimed_)
        if (chunks_[claimed.chunk].mergedFrame != frame_) addRenderer(*claimed.renderer);
}

}  // namespace platform
