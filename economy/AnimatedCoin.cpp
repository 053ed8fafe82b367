#include "economy/AnimatedCoin.h"

#include <algorithm>

#include "economy/CurrencyMovementHandler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/RectTransform.h"

RACER_DEFINE_TYPE(GameAssets::Scripts::UI::AnimatedCoin, "AnimatedCoin") {
    type.Field("onArrived", &AnimatedCoin::onArrived);
}

namespace GameAssets::Scripts::UI {

void AnimatedCoin::Start() {
    // The burst shows a coin and then places it, so the flight starts from its first frame, not its enable.
    CurrencyMovementHandler* handler = Owner().GetComponentInParent<CurrencyMovementHandler>();
    if (!handler) return;
    from_ = Owner().Position();
    to_ = handler->TargetPosition();
    duration_ = handler->DrawAnimDuration();
    flying_ = true;
    Place(from_);
}

void AnimatedCoin::Update() {
    if (!flying_) return;
    elapsed_ += GetWorld().Time().deltaTime;
    const float t = duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
    const float eased = t * t;  // slow off the burst, fast into the counter
    Place(from_ + (to_ - from_) * eased);
    if (t < 1.0f) return;
    flying_ = false;
    arrived_ = true;
    onArrived.Invoke();
    Owner().SetActive(false);
}

void AnimatedCoin::Place(platform::Vec3 position) {
    Owner().SetPosition(position);
    if (auto* rect = Owner().GetComponent<platform::RectTransform>())
        rect->SetAnchoredPosition({position.x, position.y});
}

}  // namespace GameAssets::Scripts::UI
