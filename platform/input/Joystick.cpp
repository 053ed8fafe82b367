/*
 * Turns one finger into a two-axis stick. A finger-down callback claims the stick and sets its
 * centre, then Update looks that finger up every frame and recomputes the axes. fingerIndex_ is
 * the shared state: -1 means free.
 */
#include "platform/input/Joystick.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>

#include "platform/core/World.h"

namespace platform {

RACER_DEFINE_TYPE(platform::Joystick, "Joystick") {
    type.Field("area", &Joystick::area_);
    type.Field("radius", &Joystick::radius_);
    type.Field("deadZone", &Joystick::deadZone_);
    type.Field("mode", &Joystick::mode_);
}

namespace {
Vec2 ClampToUnitCircle(Vec2 v) {
    float m = v.Magnitude();
    return m > 1.0f ? v * (1.0f / m) : v;
}
}  // namespace

void Joystick::SetAxes(float horizontal, float vertical) {
    if (IsHeld()) return;
    axes_ = ClampToUnitCircle({horizontal, vertical});
}

void Joystick::OnEnable() { Subscribe(); }

void Joystick::Subscribe() {
    // Makes repeated calls harmless, so Update can retry without adding a second listener.
    if (touch_) return;
    touch_ = GetWorld().Service<TouchService>();
    if (touch_) fingerDown_ = touch_->AddFingerDownListener([this](const Finger& f) { OnFingerDown(f); });
}

void Joystick::OnDisable() {
    fingerDown_.Dispose();
    touch_ = nullptr;
    fingerIndex_ = -1;
    axes_ = {};
}

void Joystick::OnFingerDown(const Finger& finger) {
    // A second finger cannot take over a held stick.
    if (IsHeld() || !area_.Contains(finger.screenPosition)) return;
    fingerIndex_ = finger.index;
    center_ = mode_ == Mode::Fixed ? area_.Center() : finger.screenPosition;
}

void Joystick::Update() {
    Subscribe();  // the touch service may have been set up after this component was enabled
    if (!IsHeld() || !touch_) return;
    const auto& fingers = touch_->Fingers();
    auto it = std::find_if(fingers.begin(), fingers.end(), [this](const Finger& f) { return f.index == fingerIndex_; });
    // The finger is gone from the list, so the stick is freed and centred.
    if (it == fingers.end()) {
        fingerIndex_ = -1;
        axes_ = {};
        return;
    }
    // With centre (100, 100) and radius 100, a finger at (150, 100) gives (0.5, 0). A radius of 0
    // reads as no deflection and avoids the division.
    Vec2 v = radius_ > 0 ? (it->screenPosition - center_) * (1.0f / radius_) : Vec2{};
    v = ClampToUnitCircle(v);
    axes_ = v.Magnitude() < deadZone_ ? Vec2{} : v;
}

}  // namespace platform
