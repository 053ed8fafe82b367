#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/Matrix4.h"
#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveShape.h"

namespace platform {

class Material;
class Object;

/// One thing to draw: a unit primitive scaled by `model`, or a world-space `mesh` (then `model` is identity).
struct DrawItem {
    const Mesh* mesh = nullptr;  ///< null: the primitive `shape`
    /// The mesh's triangles drawn, as a range of its indices; a count of 0 draws every triangle.
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    /// A world-space mesh of closed shapes, whose back faces never show and are skipped.
    bool closedMesh = false;
    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 size = Vec3::One();  ///< the renderer's size; a capsule's proportions come from it
    Matrix4 model;
    Color color;
    std::string_view texture;  ///< the material's texture name (empty: flat colour); points into the material
    Vec2 textureTiling{1, 1};
    const Material* material = nullptr;
    const Object* source = nullptr;  ///< the renderer component
    Vec3 boundsCenter;               ///< world-space bounding sphere
    float boundsRadius = 0;
};

/// What one frame would draw: the view, the sky, the light and the visible items in scene order.
struct DrawList {
    bool hasCamera = false;
    Matrix4 view;
    Matrix4 projection;
    Vec3 cameraPosition;
    /// The sky at eye level, what the frame is cleared to and what the fog fades into.
    Color clearColor{0.53f, 0.75f, 0.94f, 1.0f};
    /// The sky straight up; equal to `clearColor` for a flat sky.
    Color skyZenithColor{0.53f, 0.75f, 0.94f, 1.0f};
    /// Shapes the sky gradient: the zenith colour's share is the view direction's height raised to this power.
    float skyGradientExponent = 1;
    float fogDensity = 0;
    Vec3 lightDirection{0.3f, -1.0f, 0.4f};
    Color lightColor{1, 1, 1, 1};
    Color ambientColor{0.4f, 0.4f, 0.45f, 1};
    std::vector<DrawItem> items;
    /// Items skipped because they lie outside the view.
    size_t culled = 0;

    /// True when the sky is one colour, so clearing the frame draws it.
    [[nodiscard]] bool FlatSky() const {
        return clearColor.r == skyZenithColor.r && clearColor.g == skyZenithColor.g && clearColor.b == skyZenithColor.b;
    }
};

}  // namespace platform
