#pragma once
#include "platform/core/Component.h"
#include "platform/reflect/CallbackList.h"

namespace ZentroFramework::EventRaisers {

/// Invokes `onHappened` each time the component stops being enabled and active (destruction included).
class OnDisableRaiser : public platform::Component {
    RACER_OBJECT(OnDisableRaiser, platform::Component)

public:
    void OnDisable() override;
    [[nodiscard]] platform::CallbackList<>& OnHappened() { return onHappened; }

private:
    platform::CallbackList<> onHappened;
};

}  // namespace ZentroFramework::EventRaisers
