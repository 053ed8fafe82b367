#pragma once
#include "platform/core/Component.h"

namespace platform {

/// Sunlight: shines along its owner's forward axis with `color` times `intensity`; `ambientColor` lights every
/// surface evenly. The first active one in the loaded scenes lights the frame.
class DirectionalLight : public Component {
    RACER_OBJECT(DirectionalLight, Component)

public:
    [[nodiscard]] Color LightColor() const { return color; }
    void SetLightColor(Color value) { color = value; }
    [[nodiscard]] float Intensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }
    [[nodiscard]] Color AmbientColor() const { return ambientColor; }
    void SetAmbientColor(Color value) { ambientColor = value; }
    /// World direction the light travels in (unit length).
    [[nodiscard]] Vec3 Direction() const { return Owner().Forward().Normalized(); }

private:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Color ambientColor{0.42f, 0.45f, 0.52f, 1.0f};
};

}  // namespace platform
