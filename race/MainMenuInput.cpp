#include "race/MainMenuInput.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(MainMenuInput, "MainMenuInput") { type.Field("gameManager", &MainMenuInput::gameManager); }

void MainMenuInput::OnEnable() {
    auto* touch = GetWorld().Service<platform::TouchService>();
    if (!touch) return;
    fingerDown_ = touch->AddFingerDownListener([this](const platform::Finger& finger) { OnFingerDown(finger); });
}

void MainMenuInput::OnDisable() { fingerDown_.Dispose(); }

void MainMenuInput::OnFingerDown(const platform::Finger&) {
    if (gameManager) gameManager->StartGame();
}
