#include "race/MainMenuInput.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/UiEventSystem.h"

RACER_DEFINE_TYPE(MainMenuInput, "MainMenuInput") { type.Field("gameManager", &MainMenuInput::gameManager); }

void MainMenuInput::OnEnable() {
    auto* touch = GetWorld().Service<platform::TouchService>();
    if (!touch) return;
    fingerDown_ = touch->AddFingerDownListener([this](const platform::Finger& finger) { OnFingerDown(finger); });
}

void MainMenuInput::OnDisable() { fingerDown_.Dispose(); }

void MainMenuInput::OnFingerDown(const platform::Finger& finger) {
    // A press on a start-screen button (the settings panel) is that button's, not a race start.
    if (const auto* ui = GetWorld().Service<platform::UiEventSystem>(); ui && ui->ButtonAt(finger.screenPosition))
        return;
    if (gameManager) gameManager->StartGame();
}
