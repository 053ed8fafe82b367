#pragma once
#include <string>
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
    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 size = Vec3::One();  ///< the renderer's size; a capsule's proportions come from it
    Matrix4 model;
    Color color;
    std::string texture;  ///< empty: flat colour
    Vec2 textureTiling{1, 1};
    const Material* material = nullptr;
    const Object* source = nullptr;  ///< the renderer component
    Vec3 boundsCenter;               ///< world-space bounding sphere
    float boundsRadius = 0;
};

/// What one frame would draw: the view, the light and the visible items in scene order.
struct DrawList {
    bool hasCamera = false;
    Matrix4 view;
    Matrix4 projection;
    Vec3 cameraPosition;
    Color clearColor{0.53f, 0.75f, 0.94f, 1.0f};
    float fogDensity = 0;
    Vec3 lightDirection{0.3f, -1.0f, 0.4f};
    Color lightColor{1, 1, 1, 1};
    Color ambientColor{0.4f, 0.4f, 0.45f, 1};
    std::vector<DrawItem> items;
    /// Items skipped because they lie outside the view.
    size_t culled = 0;
};

}  // namespace platform
