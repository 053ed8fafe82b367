#pragma once
#include "platform/core/Component.h"

namespace platform {

/// The look of the sky and the air for the scenes it is loaded with: a vertical gradient from `horizonColor` at
/// eye level to `zenithColor` straight up (below the horizon the horizon colour), shaped by `gradientExponent`
/// (1 linear in the height of the view direction, below 1 the blue climbs faster), and exponential fog of
/// `fogDensity` per metre toward the horizon colour. The first enabled one on an active object in the loaded
/// scenes wins; without one the camera's background colour fills a flat sky and its fog density applies.
class RenderSettings : public Component {
    RACER_OBJECT(RenderSettings, Component)

public:
    [[nodiscard]] Color HorizonColor() const { return horizonColor; }
    void SetHorizonColor(Color value) { horizonColor = value; }
    [[nodiscard]] Color ZenithColor() const { return zenithColor; }
    void SetZenithColor(Color value) { zenithColor = value; }
    /// Non-finite or non-positive values draw as 1.
    [[nodiscard]] float GradientExponent() const { return gradientExponent; }
    void SetGradientExponent(float value) { gradientExponent = value; }
    /// Non-finite or negative values draw without fog.
    [[nodiscard]] float FogDensity() const { return fogDensity; }
    void SetFogDensity(float value) { fogDensity = value; }

private:
    Color horizonColor{0.53f, 0.75f, 0.94f, 1.0f};
    Color zenithColor{0.53f, 0.75f, 0.94f, 1.0f};
    float gradientExponent = 1.0f;
    float fogDensity = 0.004f;
};

}  // namespace platform
