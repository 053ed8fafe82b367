#include "platform/window/GlMesh.h"

#include <cstddef>

#include "platform/core/HeapCounter.h"
#include "platform/render/DrawBatcher.h"
#include "platform/window/GlApi.h"

namespace platform {
namespace {

constexpr GLuint kCapsuleSide = 3;
constexpr GLuint kModel = 4;         // four columns
constexpr GLuint kNormalMatrix = 8;  // three columns
constexpr GLuint kColor = 11;
constexpr GLuint kCapScale = 12;

void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

}  // namespace

GlMesh::~GlMesh() {
    if (sideBuffer_) glDeleteBuffers(1, &sideBuffer_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlMesh::Upload(const Mesh& mesh, const std::vector<float>* capsuleSides) {
    const DriverCallScope driver;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
        for (GLuint a = kModel; a <= kCapScale; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    if (capsuleSides && capsuleSides->size() == mesh.vertices.size()) {
        if (!sideBuffer_) glGenBuffers(1, &sideBuffer_);
        glBindBuffer(GL_ARRAY_BUFFER, sideBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capsuleSides->size() * sizeof(float)),
                     capsuleSides->data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(kCapsuleSide);
        glVertexAttribPointer(kCapsuleSide, 1, GL_FLOAT, GL_FALSE, sizeof(float), Offset(0));
    } else {
        // Without the array the attribute reads its constant value: side 0, which nothing stretches.
        glDisableVertexAttribArray(kCapsuleSide);
        glVertexAttrib1f(kCapsuleSide, 0.0f);
    }
    glBindVertexArray(0);
    indexCount_ = mesh.indices.size();
    revision_ = mesh.revision;
}

bool GlMesh::DrawInstances(unsigned int instanceBuffer, size_t firstInstance, size_t count) const {
    if (!indexCount_ || !count) return false;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // GL 3.3, GLES 3 and WebGL 2 have no base instance: the per-instance arrays start at the batch instead.
    const auto stride = static_cast<GLsizei>(sizeof(DrawInstance));
    const size_t base = firstInstance * sizeof(DrawInstance);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(DrawInstance, model) + column * 4 * sizeof(float)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(kNormalMatrix + column, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(DrawInstance, normalMatrix) + column * 3 * sizeof(float)));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(DrawInstance, color)));
    glVertexAttribPointer(kCapScale, 1, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(DrawInstance, capsuleCapScale)));
    const DriverCallScope driver;
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    return true;
}

}  // namespace platform
