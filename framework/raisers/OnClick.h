#pragma once
#include "platform/core/Component.h"
#include "platform/reflect/CallbackList.h"
#include "platform/ui/ClickHandler.h"

namespace ZentroFramework::Game::Input {

/// Invokes `onClicked` when a press (mouse or touch) lands on its scene object: it starts and ends over the object's
/// raycast-target graphics or a child's (the UI's click notification). Only while the component is enabled.
class OnClick : public platform::Component, public platform::ClickHandler {
    RACER_OBJECT(OnClick, platform::Component)

public:
    void OnPointerClick() override;
    [[nodiscard]] platform::CallbackList<>& OnClicked() { return onClicked; }

private:
    platform::CallbackList<> onClicked;
};

}  // namespace ZentroFramework::Game::Input
