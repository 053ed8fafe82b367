/*
 * Checks lens settings, turns them and the owner's pose into view and projection matrices, and
 * keeps the camera in two registries. Awake joins the roster and the destructor leaves it, while
 * enabling and disabling touch the viewers alone, so a disabled camera stays in the roster.
 * Reflection binds to the fields themselves, past the setters' checks, so ProjectionMatrix checks
 * them again.
 */
#include "platform/render/Camera.h"
#include "platform/reflect/TypeBuilder.h"

#include <cmath>

#include "platform/core/ComponentRoster.h"
#include "platform/core/Viewers.h"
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
    // Both planes are judged before either is stored, so a bad pair such as (5, 5) changes
    // nothing.
    if (!(std::isfinite(nearPlane) && std::isfinite(farPlane) && nearPlane > 0 && farPlane > nearPlane)) return;
    nearClipPlane = nearPlane;
    farClipPlane = farPlane;
}

float Camera::Aspect() const {
    // Zero, the default and what ResetAspect stores, means not fixed.
    if (fixedAspect > 0) return fixedAspect;
    return HasOwner() && Owner().GetWorld() ? Screen::Of(GetWorld()).Aspect()
                                            : static_cast<float>(Screen::kDefaultWidth) / Screen::kDefaultHeight;
}

void Camera::SetAspect(float widthOverHeight) {
    if (std::isfinite(widthOverHeight) && widthOverHeight > 0) fixedAspect = widthOverHeight;
}

Camera::~Camera() {
    // Repeats the removal of OnDisable and OnDestroy, so no viewer entry outlives the object
    // whichever of them ran.
    viewers::Remove(*this);
    ComponentRoster<Camera>::Leave(*this);
}

void Camera::Awake() { ComponentRoster<Camera>::Join(*this); }

void Camera::OnEnable() { viewers::Add(*this, farClipPlane); }

void Camera::OnDisable() { viewers::Remove(*this); }

void Camera::OnDestroy() { viewers::Remove(*this); }

Matrix4 Camera::ViewMatrix() const { return Matrix4::View(Owner().Position(), Owner().Rotation()); }

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    // Authored values may be out of range: keep the projection finite.
    float fov = std::isfinite(fieldOfView) ? Clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
    float n = nearClipPlane > 0 && std::isfinite(nearClipPlane) ? nearClipPlane : 0.3f;
    // Depends on the repaired near plane: near 0.3 with far 0.1 gives 1000.3, so the depth range
    // is never empty.
    float f = farClipPlane > n && std::isfinite(farClipPlane) ? farClipPlane : n + 1000.0f;
    return Matrix4::Perspective(fov, aspect, n, f);
}

}  // namespace platform
