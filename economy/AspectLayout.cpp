/*
 * Keeps two sets of rectangle and font values for one UI element and switches between them as the
 * screen's shape changes. Awake captures the authored values as the portrait set, so it has to run
 * before the first Apply overwrites them. Start subscribes Refresh to every update, and Refresh
 * calls Apply only when IsLandscape disagrees with the layout recorded in applied_.
 */
#include "economy/AspectLayout.h"

#include <cmath>
#include <limits>

#include "platform/reactive/Streams.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/screen/Screen.h"

RACER_DEFINE_TYPE(GameAssets::Scripts::UI::AspectLayout, "AspectLayout") {
    type.Field("landscapeAspect", &AspectLayout::landscapeAspect);
    type.Field("landscapeAnchorMin", &AspectLayout::landscapeAnchorMin);
    type.Field("landscapeAnchorMax", &AspectLayout::landscapeAnchorMax);
    type.Field("landscapeAnchoredPosition", &AspectLayout::landscapeAnchoredPosition);
    type.Field("landscapeSizeDelta", &AspectLayout::landscapeSizeDelta);
    type.Field("landscapeFontSize", &AspectLayout::landscapeFontSize);
    type.Operation("Refresh", &AspectLayout::Refresh);
}

namespace GameAssets::Scripts::UI {

namespace {

// Falls back per axis, so one coordinate can be overridden alone: (NaN, 40) over (10, 20) gives
// (10, 40).
platform::Vec2 Or(platform::Vec2 value, platform::Vec2 fallback) {
    return {std::isnan(value.x) ? fallback.x : value.x, std::isnan(value.y) ? fallback.y : value.y};
}

}  // namespace

// NaN marks "not authored" because zero is a valid anchor, position or size.
platform::Vec2 AspectLayout::Unset() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {nan, nan};
}

void AspectLayout::Awake() {
    rect = Owner().GetComponent<platform::RectTransform>();
    label = Owner().GetComponent<platform::Text>();
    if (auto* r = rect.Get()) portrait_ = {r->AnchorMin(), r->AnchorMax(), r->AnchoredPosition(), r->SizeDelta(), 0};
    if (auto* t = label.Get()) portrait_.fontSize = t->FontSize();
}

void AspectLayout::Start() {
    // Drops any earlier subscription, so a repeated Start does not leave two refreshing.
    disposable.Dispose();
    Refresh();
    // The callback holds a Ref and checks it on each update instead of capturing a raw this.
    platform::Ref<AspectLayout> self(this);
    disposable = platform::rx::EveryUpdate(GetWorld()).Subscribe([self](const int64_t&) {
        if (AspectLayout* layout = self.Get()) layout->Refresh();
    });
    disposable.AddTo(*this);
}

bool AspectLayout::IsLandscape(int width, int height) const {
    // A degenerate screen keeps the portrait layout rather than dividing by zero.
    if (width <= 0 || height <= 0) return false;
    // The bound is inclusive: at the default 1.0 a square screen is landscape, while 720 x 1280
    // (0.5625) is portrait.
    return static_cast<float>(width) / static_cast<float>(height) >= landscapeAspect;
}

void AspectLayout::Refresh() {
    const platform::Screen& screen = platform::Screen::Of(GetWorld());
    const bool landscape = IsLandscape(screen.Width(), screen.Height());
    // applied_ begins as None, which matches neither choice, so the first Refresh always applies a
    // layout.
    if (applied_ != (landscape ? Applied::Landscape : Applied::Portrait)) Apply(landscape);
}

void AspectLayout::Apply(bool landscape) {
    applied_ = landscape ? Applied::Landscape : Applied::Portrait;
    ++applyCount_;
    Layout layout = portrait_;
    if (landscape) {
        layout.anchorMin = Or(landscapeAnchorMin, portrait_.anchorMin);
        layout.anchorMax = Or(landscapeAnchorMax, portrait_.anchorMax);
        layout.anchoredPosition = Or(landscapeAnchoredPosition, portrait_.anchoredPosition);
        layout.sizeDelta = Or(landscapeSizeDelta, portrait_.sizeDelta);
        if (landscapeFontSize > 0) layout.fontSize = landscapeFontSize;
    }
    if (auto* t = label.Get()) t->SetFontSize(layout.fontSize);
    auto* r = rect.Get();
    if (!r) return;
    r->SetAnchorMin(layout.anchorMin);
    r->SetAnchorMax(layout.anchorMax);
    r->SetAnchoredPosition(layout.anchoredPosition);
    r->SetSizeDelta(layout.sizeDelta);
}

}  // namespace GameAssets::Scripts::UI
