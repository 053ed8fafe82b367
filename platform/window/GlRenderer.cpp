#include "platform/window/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/PrimitiveMesh.h"
#include "platform/window/GlApi.h"

namespace platform {
namespace {

constexpr int64_t kEvictAfterFrames = 120;

/// Inverse transpose of the model's upper 3x3, so normals stay perpendicular under non-uniform scale.
std::array<float, 9> NormalMatrix(const Matrix4& m) {
    float a = m.At(0, 0), b = m.At(0, 1), c = m.At(0, 2);
    float d = m.At(1, 0), e = m.At(1, 1), f = m.At(1, 2);
    float g = m.At(2, 0), h = m.At(2, 1), i = m.At(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-12f) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float k = 1.0f / det;
    // The inverse transpose is the cofactor matrix over det, stored column by column.
    return {A * k, D * k, G * k, B * k, E * k, H * k, C * k, F * k, I * k};
}

bool IsClosed(PrimitiveShape s) { return s != PrimitiveShape::Plane; }

}  // namespace

GlRenderer::~GlRenderer() {
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
}

Status GlRenderer::Init(GlslDialect dialect, GlTextureCache& textures) {
    textures_ = &textures;
    if (Status built = program_.Build(ShaderProgramId::LitMesh, dialect); !built) return built;
    u_ = {program_.Uniform("uModel"),      program_.Uniform("uNormalMatrix"),   program_.Uniform("uViewProjection"),
          program_.Uniform("uColor"),      program_.Uniform("uLightDirection"), program_.Uniform("uLightColor"),
          program_.Uniform("uAmbient"),    program_.Uniform("uCameraPosition"), program_.Uniform("uFogColor"),
          program_.Uniform("uFogDensity"), program_.Uniform("uTexture"),        program_.Uniform("uTextureAmount"),
          program_.Uniform("uUvScale")};
    for (PrimitiveShape s :
         {PrimitiveShape::Box, PrimitiveShape::Cylinder, PrimitiveShape::Sphere, PrimitiveShape::Plane}) {
        auto gpu = std::make_unique<GlMesh>();
        gpu->Upload(BuildPrimitiveMesh(s));
        primitives_[s] = std::move(gpu);
    }
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return {};
}

const GlMesh& GlRenderer::PrimitiveFor(PrimitiveShape shape, Vec3 size) {
    if (shape != PrimitiveShape::Capsule) return *primitives_[shape];
    float diameter = std::max(size.x, 1e-4f);
    int key = static_cast<int>(std::lround(Clamp(size.y / diameter, 1.0f, 20.0f) * 20.0f));
    auto& slot = capsules_[key];
    if (!slot) {
        slot = std::make_unique<GlMesh>();
        slot->Upload(BuildPrimitiveMesh(PrimitiveShape::Capsule, static_cast<float>(key) / 20.0f));
    }
    return *slot;
}

const GlMesh& GlRenderer::MeshFor(const Mesh& mesh) {
    CachedMesh& entry = meshes_[&mesh];
    if (!entry.gpu) entry.gpu = std::make_unique<GlMesh>();
    if (entry.gpu->Revision() != mesh.revision) entry.gpu->Upload(mesh);
    entry.lastUsed = frame_;
    return *entry.gpu;
}

RenderStats GlRenderer::Render(const DrawList& list, int width, int height) {
    ++frame_;
    RenderStats stats;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!list.hasCamera) return stats;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The view mirrors z for GL, so outward faces arrive clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glUseProgram(program_.Id());
    Matrix4 vp = list.projection * list.view;
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, vp.m.data());
    Vec3 l = list.lightDirection.Normalized();
    glUniform3f(u_.lightDirection, l.x, l.y, l.z);
    glUniform3f(u_.lightColor, list.lightColor.r, list.lightColor.g, list.lightColor.b);
    glUniform3f(u_.ambient, list.ambientColor.r, list.ambientColor.g, list.ambientColor.b);
    glUniform3f(u_.cameraPosition, list.cameraPosition.x, list.cameraPosition.y, list.cameraPosition.z);
    glUniform3f(u_.fogColor, list.clearColor.r, list.clearColor.g, list.clearColor.b);
    glUniform1f(u_.fogDensity, list.fogDensity);
    glUniform1i(u_.texture, 0);
    glActiveTexture(GL_TEXTURE0);

    bool culling = false, blending = false;
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const Matrix4 identity;
    const std::array<float, 9> identity3{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Near opaque surfaces first let the depth test skip shading what they hide.
    order_.clear();
    for (const DrawItem& item : list.items) order_.push_back(&item);
    const Vec3 eye = list.cameraPosition;
    auto key = [&eye](const DrawItem* d) { return (d->boundsCenter - eye).SqrMagnitude(); };
    std::stable_sort(order_.begin(), order_.end(), [&key](const DrawItem* a, const DrawItem* b) {
        bool ta = a->color.a < 0.999f, tb = b->color.a < 0.999f;
        if (ta != tb) return tb;
        return ta ? key(a) > key(b) : key(a) < key(b);
    });
    for (const DrawItem* itemPointer : order_) {
        const DrawItem& item = *itemPointer;
        const GlMesh& gpu = item.mesh ? MeshFor(*item.mesh) : PrimitiveFor(item.shape, item.size);
        bool cull = !item.mesh && IsClosed(item.shape);
        if (cull != culling) {
            cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
            culling = cull;
        }
        bool blend = item.color.a < 0.999f;
        if (blend != blending) {
            if (blend) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            blending = blend;
        }
        const Matrix4& model = item.mesh ? identity : item.model;
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, model.m.data());
        std::array<float, 9> normal = item.mesh ? identity3 : NormalMatrix(model);
        glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, normal.data());
        glUniform4f(u_.color, item.color.r, item.color.g, item.color.b, item.color.a);
        unsigned int texture = item.texture.empty() ? 0 : textures_->Get(item.texture);
        glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture_);
        glUniform1f(u_.textureAmount, texture ? 1.0f : 0.0f);
        glUniform2f(u_.uvScale, item.textureTiling.x, item.textureTiling.y);
        if (gpu.Draw()) {
            ++stats.drawCalls;
            stats.triangles += gpu.TriangleCount();
        }
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (auto it = meshes_.begin(); it != meshes_.end();)
        it = frame_ - it->second.lastUsed > kEvictAfterFrames ? meshes_.erase(it) : std::next(it);
    return stats;
}

}  // namespace platform
