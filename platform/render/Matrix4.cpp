/*
 * Builds the model, view and projection matrices and applies them to points and directions.
 * Vectors are columns, so in a product the right-hand matrix acts first: projection * view * model
 * takes a model point to clip space. Only TransformPointProjective reads the bottom row; the other
 * transforms assume it is 0, 0, 0, 1.
 */
#include "platform/render/Matrix4.h"

#include <cmath>

namespace platform {

Matrix4 Matrix4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
    Quat q = rotation.Normalized();
    // Scaling each rotated axis gives the columns of R * S without a matrix product.
    Vec3 xAxis = q * Vec3::Right() * scale.x;
    Vec3 yAxis = q * Vec3::Up() * scale.y;
    Vec3 zAxis = q * Vec3::Forward() * scale.z;
    Matrix4 r;
    r.m = {xAxis.x, xAxis.y, xAxis.z, 0, yAxis.x,    yAxis.y,    yAxis.z,    0,
           zAxis.x, zAxis.y, zAxis.z, 0, position.x, position.y, position.z, 1};
    return r;
}

Matrix4 Matrix4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Cotangent of half the angle: 90 degrees gives 1, and a narrower view gives more, which
    // magnifies.
    float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    if (aspect <= 0) aspect = 1;
    Matrix4 r;
    r.m.fill(0);
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    // This row sends the near plane to -1 and the far plane to 1 after the divide. With planes 1
    // and 3 the terms are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3. Equal planes would
    // divide by zero.
    r.At(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    r.At(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    // Makes w the distance in front of the eye, as visible points have negative z.
    r.At(3, 2) = -1.0f;
    return r;
}

Matrix4 Matrix4::View(Vec3 position, Quat rotation) {
    // Rows of the inverse rotation are the eye's axes; z is negated because GL's eye looks down its -z.
    Quat q = rotation.Normalized();
    Vec3 right = q * Vec3::Right();
    Vec3 up = q * Vec3::Up();
    Vec3 forward = q * Vec3::Forward();
    Matrix4 r;
    r.At(0, 0) = right.x;
    r.At(0, 1) = right.y;
    r.At(0, 2) = right.z;
    r.At(0, 3) = -Dot(right, position);
    r.At(1, 0) = up.x;
    r.At(1, 1) = up.y;
    r.At(1, 2) = up.z;
    r.At(1, 3) = -Dot(up, position);
    r.At(2, 0) = -forward.x;
    r.At(2, 1) = -forward.y;
    r.At(2, 2) = -forward.z;
    // Positive because the whole row is negated: an unrotated eye at z = 5 sees a point at z = 8
    // at -8 + 5 = -3.
    r.At(2, 3) = Dot(forward, position);
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
            r.At(row, c) = s;
        }
    return r;
}

Vec3 Matrix4::TransformPoint(Vec3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vec3 Matrix4::TransformPointProjective(Vec3 p) const {
    Vec3 v = TransformPoint(p);
    float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // A point level with the eye has w near 0 and comes back undivided.
    if (std::fabs(w) < 1e-12f) return v;
    return v / w;
}

// Leaves out the translation but keeps any scale, so a unit direction may not stay unit length.
Vec3 Matrix4::TransformDirection(Vec3 d) const {
    return {At(0, 0) * d.x + At(0, 1) * d.y + At(0, 2) * d.z, At(1, 0) * d.x + At(1, 1) * d.y + At(1, 2) * d.z,
            At(2, 0) * d.x + At(2, 1) * d.y + At(2, 2) * d.z};
}

}  // namespace platform
