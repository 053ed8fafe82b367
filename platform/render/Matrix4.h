#pragma once
#include <array>

#include "platform/core/Math.h"

namespace platform {

/// A 4x4 float matrix in column-major order, as OpenGL reads it: m[column * 4 + row].
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    /// Translation, then rotation, then scale applied to a point (T * R * S).
    static Matrix4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    /// Right-handed perspective projection onto OpenGL clip space (z in [-w, w]); `fovYDegrees` is vertical.
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    /// The view matrix of an eye at `position` with `rotation`, looking along its +z with +y up; the eye's z is
    /// negated for OpenGL, which mirrors the winding of triangles (front faces are clockwise on screen).
    static Matrix4 View(Vec3 position, Quat rotation);

    [[nodiscard]] float At(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
    float& At(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    [[nodiscard]] Matrix4 operator*(const Matrix4& o) const;
    [[nodiscard]] Vec3 TransformPoint(Vec3 p) const;
    /// The point after the projective divide (clip space to normalised device coordinates).
    [[nodiscard]] Vec3 TransformPointProjective(Vec3 p) const;
    [[nodiscard]] Vec3 TransformDirection(Vec3 d) const;
    /// The translation column.
    [[nodiscard]] Vec3 Translation() const { return {m[12], m[13], m[14]}; }
};

}  // namespace platform
