#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/DrawList.h"

namespace platform {

/// One drawn copy of a batch's mesh, laid out as the GPU reads it per instance.
struct DrawInstance {
    std::array<float, 16> model;        ///< column-major, as Matrix4
    std::array<float, 9> normalMatrix;  ///< inverse transpose of the model's upper 3x3, column-major
    Color color;
    /// A capsule's cap height over its total height (see StretchCapsuleVertex); 1 for every other mesh.
    float capsuleCapScale;
};
static_assert(sizeof(DrawInstance) == 30 * sizeof(float), "the GPU reads the instance as 30 packed floats");

/// Items that one instanced draw call shows: they share the mesh, the texture with its tiling and the blending,
/// and differ in pose and colour. Closed primitives cull their back faces; planes and world-space meshes do not.
struct DrawBatch {
    const Mesh* mesh = nullptr;  ///< null: the unit primitive `shape` (one mesh for every capsule proportion)
    PrimitiveShape shape = PrimitiveShape::Box;
    std::string_view texture;
    Vec2 textureTiling{1, 1};
    bool translucent = false;
    bool cullBackFaces = false;
    /// The mesh's index range drawn (see DrawItem); a count of 0 draws the whole mesh.
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

/// Turns a DrawList into as few batches as there are distinct (mesh and index range, texture, tiling, blending) kinds
/// among its items, whatever their number and colours. Opaque batches come first, the one with the nearest item first
/// and each one's items near to far, so the depth test skips hidden pixels; translucent batches follow, the one with
/// the farthest item first and each one's items far to near, so they blend over what lies behind them. Items of
/// two translucent batches that interleave in depth blend in batch order. Reuses its storage from build to build.
class DrawBatcher {
public:
    /// Kinds of batch a frame is expected to hold at most; room for them is made up front, so a frame that shows
    /// one more kind than any before it does not allocate.
    static constexpr size_t kReservedBatches = 64;

    DrawBatcher();
    void Build(const DrawList& list);
    [[nodiscard]] const std::vector<DrawBatch>& Batches() const { return batches_; }
    /// Every batch's instances, batch after batch.
    [[nodiscard]] const std::vector<DrawInstance>& Instances() const { return instances_; }

private:
    struct Entry {
        const DrawItem* item;
        float distance;  // squared, from the eye to the item's bounds centre
        uint32_t index;  // in the list, for a stable order on ties
        bool translucent;
    };
    struct Run {
        uint32_t begin, end;  // entries
    };
    std::vector<Entry> entries_;
    std::vector<Run> runs_;
    std::vector<DrawBatch> batches_;
    std::vector<DrawInstance> instances_;
};

/// Inverse transpose of the model's upper 3x3, column-major, so normals stay perpendicular under non-uniform scale;
/// identity for a singular model.
[[nodiscard]] std::array<float, 9> NormalMatrix(const Matrix4& model);

/// True when a colour of this alpha is blended over what lies behind it.
[[nodiscard]] constexpr bool IsTranslucent(Color c) { return c.a < 0.999f; }

}  // namespace platform
