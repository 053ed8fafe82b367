#pragma once
#include "platform/core/Component.h"
#include "platform/input/TouchService.h"
#include "race/GameManager.h"

/// The start screen's input: every finger-down while it is enabled starts the race, except one on a UI button.
class MainMenuInput final : public platform::Component {
    RACER_OBJECT(MainMenuInput, platform::Component)

public:
    void OnEnable() override;
    void OnDisable() override;
    /// Starts the race unless the finger went down on a button.
    void OnFingerDown(const platform::Finger& finger);

private:
    platform::Ref<ZentroGame::GameManager> gameManager;
    /// The finger-down listening of the current enabled period.
    platform::rx::Subscription fingerDown_;
};
