#pragma once
#include "platform/core/Component.h"
#include "platform/reflect/CallbackList.h"

namespace ZentroFramework::EventRaisers {

/// Invokes `onHappened` each time the component becomes enabled and active.
class OnEnableRaiser : public platform::Component {
    RACER_OBJECT(OnEnableRaiser, platform::Component)

public:
    void OnEnable() override;
    [[nodiscard]] platform::CallbackList<>& OnHappened() { return onHappened; }

private:
    platform::CallbackList<> onHappened;
};

}  // namespace ZentroFramework::EventRaisers
