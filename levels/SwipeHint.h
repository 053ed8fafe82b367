#pragma once
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace GameAssets::Scripts::UI {

/// A finger that sways from side to side on a tutorial overlay: moves its rectangle's anchored x by
/// `amplitude` x sin(2 pi t / `period`) about where it was authored, from its enable on.
class SwipeHint final : public platform::Component {
    RACER_OBJECT(SwipeHint, platform::Component)

public:
    void OnEnable() override;
    void Update() override;

private:
    float amplitude = 160.0f;
    float period = 1.2f;
    platform::Vec2 home_{};
    float time_ = 0;
};

}  // namespace GameAssets::Scripts::UI
