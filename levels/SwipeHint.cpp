/*
 * Sways a rectangle sideways on a sine, working out each position from the stored home point so
 * that offsets do not add up.
 */
#include "levels/SwipeHint.h"

#include <cmath>
#include <numbers>

#include "platform/core/World.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(GameAssets::Scripts::UI::SwipeHint, "SwipeHint") {
    type.Field("amplitude", &SwipeHint::amplitude);
    type.Field("period", &SwipeHint::period);
}

namespace GameAssets::Scripts::UI {

void SwipeHint::OnEnable() {
    time_ = 0;
    if (const auto* rect = Owner().GetComponent<platform::RectTransform>()) home_ = rect->AnchoredPosition();
}

void SwipeHint::Update() {
    auto* rect = Owner().GetComponent<platform::RectTransform>();
    // Written as a negation so that a NaN period is refused along with zero and negative ones.
    if (!rect || !(period > 0)) return;
    time_ += GetWorld().Time().deltaTime;
    // With amplitude 160 and period 1.2, a time of 0.3 gives sin(pi / 2), an offset of 160.
    const float x = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * time_ / period);
    rect->SetAnchoredPosition({home_.x + x, home_.y});
}

}  // namespace GameAssets::Scripts::UI
