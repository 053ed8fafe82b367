#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/window/GlMesh.h"
#include "platform/window/GlProgram.h"
#include "platform/window/GlTextureCache.h"

namespace platform {

/// What one frame cost the GPU side.
struct RenderStats {
    int drawCalls = 0;
    size_t triangles = 0;
};

/// Draws a DrawList with one directional light, flat colours (optionally textured) and distance fog, one draw
/// call per item: opaque items nearest first (so hidden pixels are not shaded), then translucent ones farthest
/// first. Needs a current OpenGL 3.3 core (or ES 3.0) context for its whole life.
class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Builds shaders and primitive meshes; textures come from `textures`, which must outlive the renderer.
    /// A shader that does not build is Internal (see GlProgram::Build).
    [[nodiscard]] Status Init(GlslDialect dialect, GlTextureCache& textures);
    /// Clears the framebuffer to the sky colour and draws the items.
    RenderStats Render(const DrawList& list, int width, int height);

private:
    const GlMesh& PrimitiveFor(PrimitiveShape shape, Vec3 size);
    const GlMesh& MeshFor(const Mesh& mesh);

    GlProgram program_;
    struct Uniforms {
        int model, normalMatrix, viewProjection, color, lightDirection, lightColor, ambient, cameraPosition, fogColor,
            fogDensity, texture, textureAmount, uvScale;
    } u_{};
    std::map<PrimitiveShape, std::unique_ptr<GlMesh>> primitives_;
    std::map<int, std::unique_ptr<GlMesh>> capsules_;  // by height-to-diameter ratio in twentieths
    struct CachedMesh {
        std::unique_ptr<GlMesh> gpu;
        int64_t lastUsed = 0;
    };
    std::unordered_map<const Mesh*, CachedMesh> meshes_;
    GlTextureCache* textures_ = nullptr;
    unsigned int whiteTexture_ = 0;
    std::vector<const DrawItem*> order_;
    int64_t frame_ = 0;
};

}  // namespace platform
