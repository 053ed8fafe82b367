/*
 * Keeps a mesh in GPU buffers and draws ranges of its indices as instances. Upload creates the
 * vertex array once and records the per-vertex layout in it, then refills the buffers on this and
 * later calls. DrawInstances supplies the missing half, pointing the per-instance attributes at
 * the caller's buffer before each draw. Attributes that a mesh lacks read constant values, which
 * belong to the context and are shared by all meshes.
 */
#include "platform/window/GlMesh.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/HeapCounter.h"
#include "platform/render/DrawBatcher.h"
#include "platform/window/GlApi.h"

namespace platform {
namespace {

constexpr GLuint kCapsuleSide = 3;
// A matrix attribute occupies one location per column, so the numbers from here to kCapScale run
// without a gap; the loop in Upload that enables per-instance attributes relies on that.
constexpr GLuint kModel = 4;         // four columns
constexpr GLuint kNormalMatrix = 8;  // three columns
constexpr GLuint kColor = 11;
constexpr GLuint kCapScale = 12;
constexpr GLuint kVertexColor = 13;

// With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

}  // namespace

void GlMesh::SetPlainVertexColor() { glVertexAttrib4f(kVertexColor, 1.0f, 1.0f, 1.0f, 1.0f); }

// Needs the context to be current if anything was uploaded; a mesh that was never uploaded makes
// no GL calls here.
GlMesh::~GlMesh() {
    if (colorBuffer_) glDeleteBuffers(1, &colorBuffer_);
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
        // The index buffer binding is stored in the vertex array, so the vertex array has to be
        // bound first. Later uploads and draws get this buffer back just by binding the vertex
        // array.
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
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            // The pointers are left to DrawInstances.
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array, so it must be restored before
    // refilling.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // A side array of the wrong length is ignored, since the GPU would otherwise read past its
    // end; the mesh then uploads as an ordinary one.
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
    if (!mesh.colors.empty() && mesh.colors.size() == mesh.vertices.size()) {
        if (!colorBuffer_) glGenBuffers(1, &colorBuffer_);
        glBindBuffer(GL_ARRAY_BUFFER, colorBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.colors.size() * sizeof(Color)), mesh.colors.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(kVertexColor);
        glVertexAttribPointer(kVertexColor, 4, GL_FLOAT, GL_FALSE, sizeof(Color), Offset(0));
    } else {
        // Without the array the attribute reads its constant value, white (see SetPlainVertexColor).
        glDisableVertexAttribArray(kVertexColor);
        SetPlainVertexColor();
    }
    glBindVertexArray(0);
    // The count bounds later draws, and the revision lets the renderer notice that its copy is
    // stale.
    indexCount_ = mesh.indices.size();
    revision_ = mesh.revision;
}

size_t GlMesh::TrianglesIn(size_t firstIndex, size_t indexCount) const {
    // Also prevents the unsigned subtraction below from wrapping. With 36 indices, a request for
    // 12 from index 30 is clamped to 6, giving 2 triangles; the division drops an incomplete
    // triangle.
    if (firstIndex >= indexCount_) return 0;
    const size_t available = indexCount_ - firstIndex;
    return (indexCount == 0 ? available : std::min(indexCount, available)) / 3;
}

bool GlMesh::DrawInstances(unsigned int instanceBuffer, size_t firstInstance, size_t count, size_t firstIndex,
                           size_t indexCount) const {
    const size_t triangles = TrianglesIn(firstIndex, indexCount);
    if (!triangles || !count) return false;
    glBindVertexArray(vao_);
    // Each attribute pointer captures the buffer bound when it is set, so this binding redirects
    // only the attributes set below and leaves positions and normals on their own buffers.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // GL 3.3, GLES 3 and WebGL 2 have no base instance: the per-instance arrays start at the batch instead.
    const auto stride = static_cast<GLsizei>(sizeof(DrawInstance));
    // Every per-instance offset starts from this byte position, so shader instance 0 reads record
    // firstInstance. Model column 2, for example, lies another 2 * 4 * 4 = 32 bytes past the start
    // of the matrix.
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
    // The start is given in bytes: index 30 is offset 120. The vertex array stays bound
    // afterwards, and unbinding it is left to the caller.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(triangles * 3), GL_UNSIGNED_INT,
                            Offset(firstIndex * sizeof(uint32_t)), static_cast<GLsizei>(count));
    return true;
}

}  // namespace platform
