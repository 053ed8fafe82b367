#pragma once
#include "platform/core/Component.h"
#include "platform/input/ScreenRect.h"
#include "platform/reactive/Subscription.h"
#include "platform/ui/RectTransform.h"

namespace GameAssets::Scripts::UI {

/// Keeps its panel's anchors on the screen's safe area (clear of notches and rounded corners), checked once per
/// frame from the first frame after Start and re-applied only when the rectangle changes (exact comparison),
/// until Stop. Offsets and size are the author's: lay the panel out to fill its anchors.
class SafeArea final : public platform::Component {
    RACER_OBJECT(SafeArea, platform::Component)

public:
    void Awake() override;
    void Start() override;
    /// Applies the safe area when it differs from the last one applied.
    void Refresh();
    /// The screen's safe area in pixels, origin bottom-left.
    [[nodiscard]] platform::ScreenRect GetSafeArea() const;
    /// Anchors the panel to `r` as fractions of the screen.
    void ApplySafeArea(platform::ScreenRect r);
    /// Ends the per-frame check; the anchors stay.
    void Stop();

    [[nodiscard]] platform::ScreenRect LastSafeArea() const { return lastSafeArea; }
    [[nodiscard]] int ApplyCount() const { return applyCount_; }

private:
    platform::Ref<platform::RectTransform> panel;
    platform::ScreenRect lastSafeArea{};
    platform::rx::Subscription disposable;
    int applyCount_ = 0;
};

}  // namespace GameAssets::Scripts::UI
