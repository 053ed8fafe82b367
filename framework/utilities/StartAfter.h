#pragma once
#include "platform/core/Component.h"
#include "platform/reflect/CallbackList.h"

namespace Game::Utilities {

/// Invokes `callbackList` `delay` seconds after the component starts, through a one-shot timer that fires even if
/// the component is disabled or destroyed meanwhile.
class StartAfter : public platform::Component {
    RACER_OBJECT(StartAfter, platform::Component)

public:
    void Start() override;
    [[nodiscard]] platform::CallbackList<>& CallbackList() { return callbackList; }

private:
    float delay = 0;
    platform::CallbackList<> callbackList;
};

}  // namespace Game::Utilities
