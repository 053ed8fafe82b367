#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/ScreenRect.h"
#include "platform/input/TouchService.h"

namespace platform {

/// An on-screen stick with two axes in [-1, 1]. A finger that goes down inside `area` takes the stick until it
/// lifts; the stick's centre is the finger-down point (Floating) or the area's centre (Fixed), and the
/// deflection is (finger − centre) / `radius`, clamped to the unit circle. Deflections shorter than `deadZone` read 0.
/// Reads the world's TouchService each Update; SetAxes drives it by code while no finger holds it.
class Joystick : public Component {
    RACER_OBJECT(Joystick, Component)

public:
    enum class Mode : int32_t { Floating, Fixed };

    [[nodiscard]] float Horizontal() const { return axes_.x; }
    [[nodiscard]] float Vertical() const { return axes_.y; }
    [[nodiscard]] Vec2 Direction() const { return axes_; }
    /// Sets the axes (clamped to the unit circle) for tests and autopilots; a finger on the stick overrides it,
    /// and lifting that finger returns the stick to zero.
    void SetAxes(float horizontal, float vertical);
    /// True while a finger holds the stick.
    [[nodiscard]] bool IsHeld() const { return fingerIndex_ >= 0; }
    [[nodiscard]] const ScreenRect& Area() const { return area_; }
    void SetArea(ScreenRect area) { area_ = area; }
    [[nodiscard]] float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Subscribe();
    void OnFingerDown(const Finger& finger);

    ScreenRect area_;
    float radius_ = 100.0f;
    float deadZone_ = 0.0f;
    Mode mode_ = Mode::Floating;

    Vec2 axes_;
    int fingerIndex_ = -1;
    Vec2 center_;
    rx::Subscription fingerDown_;
    TouchService* touch_ = nullptr;
};

}  // namespace platform

template <>
struct platform::reflect::EnumNames<platform::Joystick::Mode> {
    static std::vector<std::string> Get() { return {"Floating", "Fixed"}; }
};
