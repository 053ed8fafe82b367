/*
 * Flashes a graphic by setting its alpha to a peak and letting a tween lower it to 0. Awake hides
 * the graphic; Flash kills the running fade, sets the peak and adds an AlphaFade to the world's
 * tween system. Each step reads the current colour and replaces only its alpha, so a tint changed
 * during the fade is kept.
 */
#include "economy/ScreenFlash.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/reflect/TypeBuilder.h"
#include "platform/tween/TweenSystem.h"

RACER_DEFINE_TYPE(ScreenFlash, "ScreenFlash") {
    type.Field("graphic", &ScreenFlash::graphic);
    type.Field("peakAlpha", &ScreenFlash::peakAlpha);
    type.Field("duration", &ScreenFlash::duration);
    type.Operation("Flash", &ScreenFlash::Flash);
}

namespace {

/// Takes a graphic's alpha from `from` to 0; ends silently when the graphic's object is gone.
class AlphaFade final : public platform::Tween {
public:
    AlphaFade(platform::Graphic& graphic, float from, float duration)
        : Tween(duration, &graphic.Owner()), graphic_(&graphic), from_(from) {}

private:
    void Apply(float eased, int64_t) override {
        platform::Graphic* g = graphic_.Get();
        if (!g) return;
        platform::Color c = g->GetColor();
        // With from_ at 0.5, an eased value of 0.75 gives alpha 0.125, and 1 gives 0.
        c.a = from_ * (1.0f - eased);
        g->SetColor(c);
    }
    platform::Ref<platform::Graphic> graphic_;
    float from_;
};

// Filters NaN, which std::clamp would pass through, as well as the infinities.
float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

void ScreenFlash::Awake() {
    platform::Graphic* g = graphic.Get();
    if (!g) return;
    platform::Color c = g->GetColor();
    c.a = 0;
    g->SetColor(c);
}

void ScreenFlash::Flash() {
    platform::Graphic* g = graphic.Get();
    if (!g || !g->HasOwner()) return;
    // The old fade must stop first, or two tweens would write the same alpha.
    fade_.Kill();
    const float peak = std::clamp(Finite(peakAlpha, 0.5f), 0.0f, 1.0f);
    platform::Color c = g->GetColor();
    c.a = peak;
    g->SetColor(c);
    auto* tweens = platform::TweenSystem::Of(GetWorld());
    if (!tweens) return;
    // The floor turns a zero or negative duration into 0.01 seconds.
    fade_ = tweens->Add(std::make_shared<AlphaFade>(*g, peak, std::max(0.01f, Finite(duration, 0.35f))));
    fade_.SetEase(platform::Ease::OutQuad);
}
