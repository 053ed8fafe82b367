/*
 * Adds a wind effect and a spinning propeller to the basic mount and drop. The spin has no end of
 * its own, so its handle is kept for the drop to stop it.
 */
#include "vehicle/Paramotor.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/log/Require.h"
#include "platform/tween/TweenSystem.h"

RACER_DEFINE_TYPE(Paramotor, "Paramotor") {
    type.Field("propeller", &Paramotor::propeller);
    type.Field("windFX", &Paramotor::windFX);
}

namespace {
// +179 degrees every 0.2 s: a steady 895 degrees per second.
constexpr float kSpinStepDegrees = 179.0f;
constexpr float kSpinStepSeconds = 0.2f;
}  // namespace

void Paramotor::OnCollected(platform::SceneObject* parent) {
    CollectablePart::OnCollected(parent);
    if (windFX) windFX->SetActive(true);
    // The wind is already on here, so a missing propeller costs only the spin.
    RACER_REQUIRE(propeller, "propeller is not set; the paramotor does not spin");
    // Incremental loops build on each other, reaching 179, 358, then 537 degrees.
    tween = platform::tween::LocalRotateBy(*propeller, {0, kSpinStepDegrees, 0}, kSpinStepSeconds)
                .SetEase(platform::Ease::Linear)
                .SetLoops(-1, platform::LoopType::Incremental);
}

void Paramotor::OnDropped() {
    CollectablePart::OnDropped();
    tween.Kill(false);
    if (windFX) windFX->SetActive(false);
}
