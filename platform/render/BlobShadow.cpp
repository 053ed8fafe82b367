#include "platform/render/BlobShadow.h"

#include <cmath>

#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(platform::BlobShadow, "BlobShadow") {
    using S = platform::BlobShadow;
    type.Field("material", &S::material);
    type.Field("size", &S::size);
    type.Field("center", &S::center);
    type.Field("groundHeight", &S::groundHeight);
    type.Field("lift", &S::lift).Range(0, 1);
    type.Field("fadeHeight", &S::fadeHeight).Range(0, 100);
    type.Field("minScale", &S::minScale).Range(0, 1);
}

namespace platform {
namespace {

constexpr float kDegreesPerRadian = 57.29577951f;

float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

/// Degrees about the vertical that turn +z to the owner's heading; from its right side when it faces straight up
/// or down.
float HeadingDegrees(const SceneObject& owner) {
    const Vec3 f = owner.Forward();
    if (f.x * f.x + f.z * f.z > 1e-6f) return std::atan2(f.x, f.z) * kDegreesPerRadian;
    const Vec3 r = owner.Right();
    return std::atan2(-r.z, r.x) * kDegreesPerRadian;
}

}  // namespace

BlobShadowPose BlobShadow::Pose() const {
    const SceneObject& o = Owner();
    const Vec3 c = o.TransformPoint(center);
    const float ground = FiniteOr(groundHeight, 0);
    const float fade = FiniteOr(fadeHeight, 0);
    const float height = c.y - ground;
    // Share of the way to fading out: 0 on (or below) the ground, 1 at the fade height.
    const float t = fade > 0 ? Clamp01(height / fade) : 0.0f;
    const float scale = Lerp(1.0f, Clamp01(FiniteOr(minScale, 1)), t);
    const Vec3 s = o.LossyScale();
    BlobShadowPose pose;
    pose.position = {c.x, ground + Clamp(FiniteOr(lift, 0), 0.0f, 1.0f), c.z};
    pose.rotation = Quat::Euler(0, HeadingDegrees(o), 0);
    pose.size = {std::fabs(size.x * s.x) * scale, std::fabs(size.y * s.z) * scale};
    const float opacity = material ? material->ShadedColor().a : 1.0f;
    pose.alpha = Clamp01(opacity) * (1 - t);
    return pose;
}

}  // namespace platform
