/*
 * Turns a sample's forward and up vectors into a quaternion by building an orthonormal basis and
 * converting that matrix.
 */
#include "platform/spline/SplineSample.h"

#include <cmath>

namespace platform {

Quat SplineSample::Rotation() const {
    // Rotation whose columns are (right, up, forward).
    Vec3 f = forward.Normalized();
    // A unit vector has squared length 1 and a degenerate one 0, so 0.5 separates them.
    if (f.SqrMagnitude() < 0.5f) return Quat::Identity();
    Vec3 r = Cross(up, f).Normalized();
    if (r.SqrMagnitude() < 0.5f) r = Cross(Vec3::Up(), f).Normalized();
    // Reached when forward is also parallel to Vec3::Up(), which leaves no cross product to use.
    if (r.SqrMagnitude() < 0.5f) r = Vec3::Right();
    Vec3 u = Cross(f, r);
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a quaternion component known to be large, which avoids
    // dividing by nearly zero.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

}  // namespace platform
