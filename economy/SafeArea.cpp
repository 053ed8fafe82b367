/*
 * Polls the screen's safe rectangle and turns it into panel anchors when it changes. Awake finds
 * the panel, Start subscribes Refresh to every frame, and Refresh compares the rectangle with
 * lastSafeArea before it calls ApplySafeArea. Stop only disposes the subscription, so a direct
 * call to Refresh still works afterwards.
 */
#include "economy/SafeArea.h"

#include "platform/reactive/Streams.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/screen/Screen.h"

RACER_DEFINE_TYPE(GameAssets::Scripts::UI::SafeArea, "SafeArea") {
    type.Operation("Refresh", &SafeArea::Refresh);
    type.Operation("Stop", &SafeArea::Stop);
}

namespace GameAssets::Scripts::UI {

void SafeArea::Awake() { panel = Owner().GetComponent<platform::RectTransform>(); }

void SafeArea::Start() {
    // Drops an earlier subscription first, so a repeated Start does not leave two checks running.
    disposable.Dispose();
    platform::Ref<SafeArea> self(this);
    disposable = platform::rx::EveryUpdate(GetWorld()).Subscribe([self](const int64_t&) {
        if (SafeArea* area = self.Get()) area->Refresh();
    });
    disposable.AddTo(*this);
}

void SafeArea::Refresh() {
    const platform::ScreenRect r = GetSafeArea();
    if (r.x != lastSafeArea.x || r.y != lastSafeArea.y || r.width != lastSafeArea.width ||
        r.height != lastSafeArea.height)
        ApplySafeArea(r);
}

platform::ScreenRect SafeArea::GetSafeArea() const { return platform::Screen::Of(GetWorld()).SafeArea(); }

void SafeArea::ApplySafeArea(platform::ScreenRect r) {
    lastSafeArea = r;
    ++applyCount_;
    auto* rect = panel.Get();
    if (!rect) return;
    const platform::Screen& screen = platform::Screen::Of(GetWorld());
    const auto w = static_cast<float>(screen.Width());
    const auto h = static_cast<float>(screen.Height());
    // On a 1000 by 2000 screen, a rectangle at (0, 100) of size 1000 by 1800 gives the anchors (0,
    // 0.05) and (1, 0.95).
    rect->SetAnchorMin({r.x / w, r.y / h});
    rect->SetAnchorMax({(r.x + r.width) / w, (r.y + r.height) / h});
}

void SafeArea::Stop() { disposable.Dispose(); }

}  // namespace GameAssets::Scripts::UI
