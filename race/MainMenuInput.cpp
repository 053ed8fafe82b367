#include "race/MainMenuInput.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(MainMenuInput, "MainMenuInput") { type.Field("gameManager", &MainMenuInput::gameManager); }

void MainMenuInput::OnEnable() {
    touch_ = GetWorld().Service<platform::TouchService>();
    if (!touch_) return;
    listenerId_ = touch_->AddFingerDownListener([this](const platform::Finger& finger) { OnFingerDown(finger); });
}

void MainMenuInput::OnDisable() {
    if (touch_ && listenerId_) touch_->RemoveFingerDownListener(listenerId_);
    listenerId_ = 0;
    touch_ = nullptr;
}

void MainMenuInput::OnFingerDown(const platform::Finger&) {
    if (gameManager) gameManager->StartGame();
}
