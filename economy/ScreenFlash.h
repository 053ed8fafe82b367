#pragma once
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

/// A short full-screen flash: Flash shows the graphic's colour at `peakAlpha` and tweens its alpha back to 0 over
/// `duration` seconds. A flash during a flash starts again from the peak. The graphic rests invisible (alpha 0).
class ScreenFlash final : public platform::Component {
    RACER_OBJECT(ScreenFlash, platform::Component)

public:
    void Awake() override;
    void Flash();
    [[nodiscard]] platform::Graphic* Target() const { return graphic.Get(); }
    void SetTarget(platform::Graphic* value) { graphic = value; }
    void SetPeakAlpha(float value) { peakAlpha = value; }
    void SetDuration(float value) { duration = value; }

private:
    platform::Ref<platform::Graphic> graphic;
    float peakAlpha = 0.5f;
    float duration = 0.35f;
    platform::TweenHandle fade_;
};
