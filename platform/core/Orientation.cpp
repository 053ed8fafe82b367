/*
 * Blends and builds rotations: Slerp moves along the arc between two quaternions, and LookRotation
 * turns a forward and an up direction into a quaternion by way of a rotation matrix.
 */
#include "platform/core/Orientation.h"

#include <algorithm>
#include <cmath>

namespace platform {

Quat Slerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    Quat from = a.Normalized();
    Quat to = b.Normalized();
    float cosine = Dot(from, to);
    // q and -q are the same rotation, so flipping one picks the shorter arc.
    if (cosine < 0) {
        to = {-to.x, -to.y, -to.z, -to.w};
        cosine = -cosine;
    }
    // Nearly equal rotations: the sine below would lose all precision, and the arc is a line.
    if (cosine > 0.9995f) return Nlerp(from, to, t);
    const float theta = std::acos(std::min(cosine, 1.0f));
    const float sine = std::sin(theta);
    // With theta at 60 degrees and t at 0.5, both weights are sin 30 / sin 60, about 0.577.
    const float wa = std::sin((1 - t) * theta) / sine;
    const float wb = std::sin(t * theta) / sine;
    return Quat{from.x * wa + to.x * wb, from.y * wa + to.y * wb, from.z * wa + to.z * wb, from.w * wa + to.w * wb}
        .Normalized();
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() < 0.5f) return Quat::Identity();
    Vec3 r = Cross(up, f).Normalized();
    // With up parallel to forward the cross product vanishes; if forward lies along z as well,
    // world +x serves as right.
    if (r.SqrMagnitude() < 0.5f) r = Cross(Vec3::Forward(), f).Normalized();
    if (r.SqrMagnitude() < 0.5f) r = Vec3::Right();
    const Vec3 u = Cross(f, r);
    // The rotation matrix has the columns r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    // The branches keep s away from zero: a half turn about x has trace -1, which would make s
    // zero here, while the next branch gets s = 4 and x = 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

}  // namespace platform
