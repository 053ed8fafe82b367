/*
 * Turns a draw list into GL calls for one frame. Init must succeed before the first Render; it
 * builds both programs, uploads the primitive shapes and creates the shared buffers. Render
 * clears, uploads all instance records at once, then walks the batches, with each batch reading
 * its own slice of that buffer. Meshes outside the primitive set are uploaded on first use and
 * dropped after a spell of disuse. The sky pass disturbs the GL state that the batch loop tracks,
 * so the loop restores it afterwards.
 */
#include "platform/window/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/HeapCounter.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/window/GlApi.h"

namespace platform {
namespace {

// The comparison is strict: a mesh last used in frame 10 survives frame 130 and is erased in frame
// 131.
constexpr int64_t kEvictAfterFrames = 120;

}  // namespace

GlRenderer::~GlRenderer() {
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

Status GlRenderer::Init(GlslDialect dialect, GlTextureCache& textures) {
    textures_ = &textures;
    if (Status built = program_.Build(ShaderProgramId::LitMesh, dialect); !built) return built;
    // The values are matched to the struct's fields by position, so a new uniform has to go in the
    // same place in both lists.
    u_ = {program_.Uniform("uViewProjection"), program_.Uniform("uLightDirection"), program_.Uniform("uLightColor"),
          program_.Uniform("uAmbient"),        program_.Uniform("uCameraPosition"), program_.Uniform("uFogColor"),
          program_.Uniform("uFogDensity"),     program_.Uniform("uTexture"),        program_.Uniform("uTextureAmount"),
          program_.Uniform("uUvScale")};
    if (Status built = skyProgram_.Build(ShaderProgramId::Sky, dialect); !built) return built;
    sky_ = {skyProgram_.Uniform("uForward"), skyProgram_.Uniform("uRight"),  skyProgram_.Uniform("uUp"),
            skyProgram_.Uniform("uHorizon"), skyProgram_.Uniform("uZenith"), skyProgram_.Uniform("uExponent")};
    for (PrimitiveShape s : {PrimitiveShape::Box, PrimitiveShape::Cylinder, PrimitiveShape::Sphere,
                             PrimitiveShape::Plane, PrimitiveShape::Cone}) {
        auto gpu = std::make_unique<GlMesh>();
        gpu->Upload(BuildPrimitiveMesh(s));
        primitives_[s] = std::move(gpu);
    }
    const StretchableCapsule capsule = BuildStretchableCapsule();
    auto gpu = std::make_unique<GlMesh>();
    gpu->Upload(capsule.mesh, &capsule.sides);
    // The capsule is uploaded apart from the loop because it carries side values. Render
    // dereferences the map entry for a batch's shape without a check, so each shape that a batch
    // can name needs an entry here.
    primitives_[PrimitiveShape::Capsule] = std::move(gpu);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minification filter expects mipmaps; with only level 0 present the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenBuffers(1, &instanceBuffer_);
    // The core profile draws nothing without a vertex array bound, even when the shader reads no attributes.
    glGenVertexArrays(1, &skyVao_);
    return {};
}

// Looks the copy up by the mesh's address and uploads again when the revisions differ. The
// returned reference lasts until eviction, which Render does only after its last draw.
const GlMesh& GlRenderer::MeshFor(const Mesh& mesh) {
    CachedMesh& entry = meshes_[&mesh];
    if (!entry.gpu) entry.gpu = std::make_unique<GlMesh>();
    if (entry.gpu->Revision() != mesh.revision) entry.gpu->Upload(mesh);
    entry.lastUsed = frame_;
    return *entry.gpu;
}

void GlRenderer::DrawSky(const DrawList& list, RenderStats& stats) {
    // The view's rows are the eye's right, up and backward axes; the projection's diagonal gives the view's
    // half extents one metre ahead.
    const Matrix4& v = list.view;
    const float px = list.projection.At(0, 0), py = list.projection.At(1, 1);
    // Guards the divisions below. Dividing an axis by its projection entry gives the half extent:
    // with py at 2, the up vector has length 0.5.
    if (px == 0 || py == 0) return;
    glUseProgram(skyProgram_.Id());
    glUniform3f(sky_.forward, -v.At(2, 0), -v.At(2, 1), -v.At(2, 2));
    glUniform3f(sky_.right, v.At(0, 0) / px, v.At(0, 1) / px, v.At(0, 2) / px);
    glUniform3f(sky_.up, v.At(1, 0) / py, v.At(1, 1) / py, v.At(1, 2) / py);
    glUniform3f(sky_.horizon, list.clearColor.r, list.clearColor.g, list.clearColor.b);
    glUniform3f(sky_.zenith, list.skyZenithColor.r, list.skyZenithColor.g, list.skyZenithColor.b);
    glUniform1f(sky_.exponent, list.skyGradientExponent);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Behind everything: it fills only the pixels still at the cleared depth, and leaves the depth as it is.
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    {
        const DriverCallScope driver;
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    // Depth writes must come back on for the translucent batches that may follow.
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.triangles += 1;
}

RenderStats GlRenderer::Render(const DrawList& list, int width, int height) {
    ++frame_;
    RenderStats stats;
    glViewport(0, 0, width, height);
    // Scissoring and the depth mask both limit glClear, so state left by other drawing could
    // otherwise leave part of the old frame or its depth behind.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1.0f);
    {
        const DriverCallScope driver;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Without a camera the frame is just the clear colour, and the mesh cache is not swept.
    if (!list.hasCamera) return stats;

    batcher_.Build(list);
    const std::vector<DrawInstance>& instances = batcher_.Instances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    {
        const DriverCallScope driver;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(DrawInstance)),
                     instances.data(), GL_STREAM_DRAW);
    }

    glEnable(GL_DEPTH_TEST);
    // Unlike GL_LESS, this also passes a fragment whose depth equals the stored one, including one
    // at exactly the cleared depth.
    glDepthFunc(GL_LEQUAL);
    // The view mirrors z for GL, so outward faces arrive clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    const Matrix4 vp = list.projection * list.view;
    const Vec3 l = list.lightDirection.Normalized();
    // Runs again after the sky, which switches programs. Texture unit 0 is made active to match
    // the sampler's value, and the binds in the batch loop depend on that.
    auto useLitProgram = [&] {
        glUseProgram(program_.Id());
        glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, vp.m.data());
        glUniform3f(u_.lightDirection, l.x, l.y, l.z);
        glUniform3f(u_.lightColor, list.lightColor.r, list.lightColor.g, list.lightColor.b);
        glUniform3f(u_.ambient, list.ambientColor.r, list.ambientColor.g, list.ambientColor.b);
        glUniform3f(u_.cameraPosition, list.cameraPosition.x, list.cameraPosition.y, list.cameraPosition.z);
        glUniform3f(u_.fogColor, list.clearColor.r, list.clearColor.g, list.clearColor.b);
        glUniform1f(u_.fogDensity, list.fogDensity);
        glUniform1i(u_.texture, 0);
        glActiveTexture(GL_TEXTURE0);
        GlMesh::SetPlainVertexColor();
    };
    useLitProgram();

    // The clear already paints a flat sky.
    bool skyDone = list.FlatSky();
    // These mirror the GL state set just below so that the loop makes a call only when a batch
    // differs from the one before it. They must stay in step with GL.
    bool culling = false, blending = false;
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (const DrawBatch& batch : batcher_.Batches()) {
        // Blending mixes with what is already in the framebuffer, so the sky has to be there
        // before the first translucent batch; drawn later, it would leave that surface mixed with
        // the clear colour.
        if (batch.translucent && !skyDone) {
            DrawSky(list, stats);
            skyDone = true;
            // DrawSky turned both off, so the tracked values have to follow; a stale true would
            // skip the enable that the next batch needs.
            culling = blending = false;
            useLitProgram();
        }
        const GlMesh& gpu = batch.mesh ? MeshFor(*batch.mesh) : *primitives_[batch.shape];
        if (batch.cullBackFaces != culling) {
            batch.cullBackFaces ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
            culling = batch.cullBackFaces;
        }
        if (batch.translucent != blending) {
            if (batch.translucent) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            blending = batch.translucent;
        }
        const unsigned int texture = batch.texture.empty() ? 0 : textures_->Get(batch.texture);
        // A batch with no texture name, or one for which the cache returns 0, gets the white texel
        // and a texture amount of 0.
        glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture_);
        glUniform1f(u_.textureAmount, texture ? 1.0f : 0.0f);
        glUniform2f(u_.uvScale, batch.textureTiling.x, batch.textureTiling.y);
        // An empty range draws nothing and is left out of the statistics. A mesh of 36 indices
        // drawn 5 times adds 1 call, 60 triangles and 5 instances.
        if (gpu.DrawInstances(instanceBuffer_, batch.firstInstance, batch.instanceCount, batch.firstIndex,
                              batch.indexCount)) {
            ++stats.drawCalls;
            stats.triangles += gpu.TrianglesIn(batch.firstIndex, batch.indexCount) * batch.instanceCount;
            stats.instances += batch.instanceCount;
        }
    }
    // Reached with the sky still pending when no batch was translucent.
    if (!skyDone) DrawSky(list, stats);
    // Keeps later index buffer or attribute calls from altering the last mesh's vertex array.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Erasing an entry destroys its GlMesh and so deletes its GL buffers. The loop continues from
    // the iterator that erase returns, since the erased one is no longer valid.
    for (auto it = meshes_.begin(); it != meshes_.end();)
        it = frame_ - it->second.lastUsed > kEvictAfterFrames ? meshes_.erase(it) : std::next(it);
    return stats;
}

}  // namespace platform
