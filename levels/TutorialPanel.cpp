/*
 * Shows an overlay for a limited time, driven by two events. The first only sets a flag; the
 * second, if the flag is already set, shows the content and starts a timer that hides it again.
 * The flag event therefore has to arrive before the game start it is meant to affect.
 */
#include "levels/TutorialPanel.h"

#include "platform/reactive/Streams.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(GameAssets::Scripts::UI::TutorialPanel, "TutorialPanel") {
    type.Field("skipTutorialDuration", &TutorialPanel::skipTutorialDuration);
    type.Field("content", &TutorialPanel::content);
    type.Field("onGameStart", &TutorialPanel::onGameStart);
    type.Field("onFirstTutorialShowed", &TutorialPanel::onFirstTutorialShowed);
}

namespace GameAssets::Scripts::UI {

void TutorialPanel::Awake() {
    thisTutorialLevel = false;
    // Hidden on waking, whatever state the content was authored in.
    SetContentVisible(false);
    platform::Ref<TutorialPanel> self(this);
    // Both events are optional. With this one unset the flag stays false, and a game start shows
    // nothing.
    if (const auto* marked = onFirstTutorialShowed.Get()) {
        marked->AsObservable()
            .Subscribe([self](const platform::rx::Unit&) {
                // The panel is looked up again through the reference at each event, and a null
                // result is ignored.
                if (TutorialPanel* panel = self.Get()) panel->thisTutorialLevel = true;
            })
            .AddTo(*this);
    }
    if (const auto* started = onGameStart.Get()) {
        started->AsObservable()
            .Subscribe([self](const platform::rx::Unit&) {
                if (TutorialPanel* panel = self.Get()) panel->OnGameStart();
            })
            .AddTo(*this);
    }
}

void TutorialPanel::OnGameStart() {
    if (!thisTutorialLevel) return;
    SetContentVisible(true);
    platform::Ref<TutorialPanel> self(this);
    platform::rx::Timer(GetWorld(), skipTutorialDuration)
        .Subscribe([self](const int64_t&) {
            if (TutorialPanel* panel = self.Get()) panel->SetContentVisible(false);
        })
        .AddTo(*this);
}

void TutorialPanel::SetContentVisible(bool visible) {
    if (auto* overlay = content.Get()) overlay->SetActive(visible);
}

}  // namespace GameAssets::Scripts::UI
