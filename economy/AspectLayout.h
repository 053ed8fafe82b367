#pragma once
#include "platform/core/Component.h"
#include "platform/reactive/Subscription.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace GameAssets::Scripts::UI {

/// Gives its element a second layout for wide screens: while the screen's width over height is at least
/// `landscapeAspect` the `landscape…` anchors, position, size and (on a label) font size apply, otherwise the
/// element's own (portrait) ones, kept from Awake. A landscape field left unset (NaN, or a font size of 0) keeps the
/// portrait value. Checked once per frame from Start
/// and re-applied only when the choice changes, so other components may move the element in between.
class AspectLayout final : public platform::Component {
    RACER_OBJECT(AspectLayout, platform::Component)

public:
    void Awake() override;
    void Start() override;
    /// Applies the layout the screen's aspect calls for when it differs from the last one applied.
    void Refresh();
    /// Whether a screen `width` x `height` gets the landscape layout.
    [[nodiscard]] bool IsLandscape(int width, int height) const;
    /// Applies one of the two layouts now.
    void Apply(bool landscape);

    [[nodiscard]] bool LandscapeApplied() const { return applied_ == Applied::Landscape; }
    [[nodiscard]] int ApplyCount() const { return applyCount_; }

private:
    enum class Applied { None, Portrait, Landscape };
    struct Layout {
        platform::Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
        float fontSize = 0;
    };

    platform::Ref<platform::RectTransform> rect;
    platform::Ref<platform::Text> label;
    float landscapeAspect = 1.0f;
    platform::Vec2 landscapeAnchorMin = Unset();
    platform::Vec2 landscapeAnchorMax = Unset();
    platform::Vec2 landscapeAnchoredPosition = Unset();
    platform::Vec2 landscapeSizeDelta = Unset();
    float landscapeFontSize = 0;
    Layout portrait_{};
    Applied applied_ = Applied::None;
    int applyCount_ = 0;
    platform::rx::Subscription disposable;

    static platform::Vec2 Unset();
};

}  // namespace GameAssets::Scripts::UI
