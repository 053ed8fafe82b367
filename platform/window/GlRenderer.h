#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/render/DrawBatcher.h"
#include "platform/render/DrawList.h"
#include "platform/window/GlMesh.h"
#include "platform/window/GlProgram.h"
#include "platform/window/GlTextureCache.h"

namespace platform {

/// What one frame cost the GPU side.
struct RenderStats {
    int drawCalls = 0;
    size_t triangles = 0;
    /// Items drawn, each one instance of a batch's draw call.
    size_t instances = 0;
};

/// Draws a DrawList with one directional light, flat colours (optionally textured), distance fog and a sky
/// gradient, one instanced draw call per DrawBatcher batch: opaque batches, then the sky behind them (when it is
/// not one flat colour, which the clear already draws), then the translucent batches over both.
/// Needs a current OpenGL 3.3 core (or ES 3.0) context for its whole life.
class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Builds shaders and primitive meshes; textures come from `textures`, which must outlive the renderer.
    /// A shader that does not build is Internal (see GlProgram::Build).
    [[nodiscard]] Status Init(GlslDialect dialect, GlTextureCache& textures);
    /// Clears the framebuffer to the sky's horizon colour and draws the sky and the items.
    RenderStats Render(const DrawList& list, int width, int height);

private:
    const GlMesh& MeshFor(const Mesh& mesh);
    void DrawSky(const DrawList& list, RenderStats& stats);

    GlProgram program_;
    struct Uniforms {
        int viewProjection, lightDirection, lightColor, ambient, cameraPosition, fogColor, fogDensity, texture,
            textureAmount, uvScale;
    } u_{};
    GlProgram skyProgram_;
    struct SkyUniforms {
        int forward, right, up, horizon, zenith, exponent;
    } sky_{};
    unsigned int skyVao_ = 0;
    std::map<PrimitiveShape, std::unique_ptr<GlMesh>> primitives_;
    struct CachedMesh {
        std::unique_ptr<GlMesh> gpu;
        int64_t lastUsed = 0;
    };
    std::unordered_map<const Mesh*, CachedMesh> meshes_;
    GlTextureCache* textures_ = nullptr;
    unsigned int whiteTexture_ = 0;
    unsigned int instanceBuffer_ = 0;
    DrawBatcher batcher_;
    int64_t frame_ = 0;
};

}  // namespace platform
