#include "platform/render/Camera.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/screen/Screen.h"

RACER_DEFINE_TYPE(platform::Camera, "Camera") {
    type.Field("fieldOfView", &platform::Camera::fieldOfView);
    type.Field("nearClipPlane", &platform::Camera::nearClipPlane);
    type.Field("farClipPlane", &platform::Camera::farClipPlane);
    type.Field("backgroundColor", &platform::Camera::backgroundColor);
    type.Field("fogDensity", &platform::Camera::fogDensity);
    type.Field("depth", &platform::Camera::depth);
    type.Field("aspect", &platform::Camera::fixedAspect);
    type.Operation("SetAspect", &platform::Camera::SetAspect);
    type.Operation("ResetAspect", &platform::Camera::ResetAspect);
}

namespace platform {

void Camera::SetFieldOfView(float degrees) {
    if (std::isfinite(degrees)) fieldOfView = Clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    if (!(std::isfinite(nearPlane) && std::isfinite(farPlane) && nearPlane > 0 && farPlane > nearPlane)) return;
    nearClipPlane = nearPlane;
    farClipPlane = farPlane;
}

float Camera::Aspect() const {
    if (fixedAspect > 0) return fixedAspect;
    return HasOwner() && Owner().GetWorld() ? Screen::Of(GetWorld()).Aspect()
                                            : static_cast<float>(Screen::kDefaultWidth) / Screen::kDefaultHeight;
}

void Camera::SetAspect(float widthOverHeight) {
    if (std::isfinite(widthOverHeight) && widthOverHeight > 0) fixedAspect = widthOverHeight;
}

namespace {
/// Every active camera of every world; worlds have one or two, so a flat list is the quickest to search.
std::vector<const Camera*>& ActiveCameras() {
    static std::vector<const Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() {
    if (listed_) return;
    ActiveCameras().push_back(this);
    listed_ = true;
}

void Camera::OnDisable() {
    if (!listed_) return;
    auto& cameras = ActiveCameras();
    cameras.erase(std::find(cameras.begin(), cameras.end(), this));
    listed_ = false;
}

void Camera::OnDestroy() { OnDisable(); }

bool Camera::AnyWithinReach(const World& world, Vec3 point) {
    bool any = false;
    for (const Camera* c : ActiveCameras()) {
        if (c->Owner().GetWorld() != &world) continue;
        any = true;
        const float reach = std::isfinite(c->farClipPlane) ? c->farClipPlane : 1000.0f;
        // Squared distances: no root per camera and object.
        const Vec3 d = point - c->Owner().Position();
        if (d.x * d.x + d.y * d.y + d.z * d.z <= reach * reach) return true;
    }
    return !any;
}

Matrix4 Camera::ViewMatrix() const { return Matrix4::View(Owner().Position(), Owner().Rotation()); }

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    // Authored values may be out of range: keep the projection finite.
    float fov = std::isfinite(fieldOfView) ? Clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
    float n = nearClipPlane > 0 && std::isfinite(nearClipPlane) ? nearClipPlane : 0.3f;
    float f = farClipPlane > n && std::isfinite(farClipPlane) ? farClipPlane : n + 1000.0f;
    return Matrix4::Perspective(fov, aspect, n, f);
}

}  // namespace platform
