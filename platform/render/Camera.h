#pragma once
#include "platform/core/Component.h"
#include "platform/render/Matrix4.h"

namespace platform {

/// Renders the scene from its owner's pose (looking along the owner's forward). `fieldOfView` is vertical, in
/// degrees. The aspect ratio follows the screen unless fixed with SetAspect. Among active cameras the one with the
/// highest `depth` draws the frame (the first found on a tie).
class Camera : public Component {
    RACER_OBJECT(Camera, Component)

public:
    [[nodiscard]] float FieldOfView() const { return fieldOfView; }
    /// Clamped to (1, 179) degrees.
    void SetFieldOfView(float degrees);
    [[nodiscard]] float NearClipPlane() const { return nearClipPlane; }
    [[nodiscard]] float FarClipPlane() const { return farClipPlane; }
    /// Keeps 0 < near < far; bad values leave the planes as they were.
    void SetClipPlanes(float nearPlane, float farPlane);
    [[nodiscard]] Color BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(Color value) { backgroundColor = value; }
    /// Exponential fog toward the background colour per metre of distance; 0 for none.
    [[nodiscard]] float FogDensity() const { return fogDensity; }
    void SetFogDensity(float value) { fogDensity = value; }
    [[nodiscard]] float Depth() const { return depth; }
    void SetDepth(float value) { depth = value; }

    /// The fixed aspect ratio if one was set, else the screen's.
    [[nodiscard]] float Aspect() const;
    /// Fixes the aspect ratio (width / height); non-positive or non-finite values are ignored.
    void SetAspect(float widthOverHeight);
    /// Returns to following the screen.
    void ResetAspect() { fixedAspect = 0; }
    [[nodiscard]] bool HasFixedAspect() const { return fixedAspect > 0; }

    ~Camera() override;

    /// Joins the cameras' roster (platform/core/ComponentRoster.h), which FindRenderingCamera reads.
    void Awake() override;
    /// While enabled it is one of the world's viewers (platform/core/Viewers.h), reaching to its far clip plane.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    [[nodiscard]] Matrix4 ViewMatrix() const;
    [[nodiscard]] Matrix4 ProjectionMatrix(float aspect) const;
    [[nodiscard]] Matrix4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }

private:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.53f, 0.75f, 0.94f, 1.0f};
    float fogDensity = 0.004f;
    float depth = 0;
    float fixedAspect = 0;
};

}  // namespace platform
