/*
 * Adds a larger size and spinning blades to the basic mount, and leaves the drop as the base has
 * it.
 */
#include "vehicle/SawContainer.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/tween/TweenSystem.h"

RACER_DEFINE_TYPE(SawContainer, "SawContainer") { type.Field("sawModels", &SawContainer::sawModels); }

namespace {
constexpr float kMountedScale = 1.5f;
// +179 degrees every 0.2 s: a steady 895 degrees per second.
constexpr float kSpinStepDegrees = 179.0f;
constexpr float kSpinStepSeconds = 0.2f;
}  // namespace

void SawContainer::OnCollected(platform::SceneObject* parent) {
    CollectablePart::OnCollected(parent);
    // Set after the base has re-parented the saw, since keeping the world pose recalculates the
    // local scale.
    Owner().SetLocalScale({kMountedScale, kMountedScale, kMountedScale});
    for (const auto& blade : sawModels) {
        if (!blade) continue;
        // The handle is not stored, so this class does not stop the spin later.
        platform::tween::LocalRotateBy(*blade, {kSpinStepDegrees, 0, 0}, kSpinStepSeconds)
            .SetEase(platform::Ease::Linear)
            .SetLoops(-1, platform::LoopType::Incremental);
    }
}

void SawContainer::OnDropped() { CollectablePart::OnDropped(); }
