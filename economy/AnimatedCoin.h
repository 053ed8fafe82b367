#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/reflect/CallbackList.h"

namespace GameAssets::Scripts::UI {

/// The coin template's own flight: from where the burst placed it toward the burst's target, over a duration drawn
/// once from the handler's range by the handler's generator, easing in; on arrival it hides and runs `onArrived`.
/// A UI coin mirrors its position into its rectangle's anchored position, so positions are canvas units from the
/// anchor.
class AnimatedCoin final : public platform::Component {
    RACER_OBJECT(AnimatedCoin, platform::Component)

public:
    void Start() override;
    void Update() override;

    [[nodiscard]] bool Arrived() const { return arrived_; }
    [[nodiscard]] float Duration() const { return duration_; }

private:
    void Place(platform::Vec3 position);

    platform::CallbackList<> onArrived;
    platform::Vec3 from_{};
    platform::Vec3 to_{};
    float duration_ = 0;
    float elapsed_ = 0;
    bool flying_ = false;
    bool arrived_ = false;
};

}  // namespace GameAssets::Scripts::UI
