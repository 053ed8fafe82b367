#include "platform/core/Math.h"

namespace platform {

namespace {

/// AngleAxis about an axis of length one. A zero angle needs no sine: sin(+-0) is the zero itself, cos(+-0) is 1.
Quat AboutUnitAxis(float degrees, Vec3 n) {
    const float half = degrees * kDegToRad * 0.5f;
    if (half == 0) return {n.x * half, n.y * half, n.z * half, 1.0f};
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) { return AboutUnitAxis(degrees, axis.Normalized()); }

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // The three axes are of length one already: normalizing them gives them back.
    return AboutUnitAxis(yDeg, Vec3::Up()) * AboutUnitAxis(xDeg, Vec3::Right()) * AboutUnitAxis(zDeg, Vec3::Forward());
}

float WrapDegrees360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to 360 itself; -90 simply gives 270.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 Quat::EulerAngles() const {
    Quat q = Normalized();
    // Rotation-matrix terms needed for the y * x * z decomposition.
    float m12 = 2.0f * (q.y * q.z - q.x * q.w);
    float m02 = 2.0f * (q.x * q.z + q.y * q.w);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m10 = 2.0f * (q.x * q.y + q.z * q.w);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    // Rounding can push the sine just past 1, where asin gives NaN.
    float sx = Clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) > 0.99999f) {
        // Gimbal lock: fold the roll into the yaw.
        float m20 = 2.0f * (q.x * q.z - q.y * q.w);
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        ex = std::asin(sx);
        // Only yaw and roll combined can be recovered here: pitch 90, yaw 30, roll 10 comes back
        // as 90, 20, 0.
        ey = std::atan2(-m20, m00);
        ez = 0;
    } else {
        ex = std::asin(sx);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    return {WrapDegrees360(ex * kRadToDeg), WrapDegrees360(ey * kRadToDeg), WrapDegrees360(ez * kRadToDeg)};
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    Quat target = b;
    // q and -q are the same rotation; flipping the sign takes the shorter way.
    if (Dot(a, b) < 0) target = {-b.x, -b.y, -b.z, -b.w};
    Quat r{a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t, a.z + (target.z - a.z) * t,
           a.w + (target.w - a.w) * t};
    return r.Normalized();
}

float Angle(const Quat& a, const Quat& b) {
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

}  // namespace platform
