#pragma once
#include "platform/core/Component.h"
#include "platform/reflect/CallbackList.h"

namespace ZentroFramework::EventRaisers {

/// Invokes `onHappened` when the component wakes (once, on its object's first activation).
class AwakeRaiser : public platform::Component {
    RACER_OBJECT(AwakeRaiser, platform::Component)

public:
    void Awake() override;
    [[nodiscard]] platform::CallbackList<>& OnHappened() { return onHappened; }

private:
    platform::CallbackList<> onHappened;
};

}  // namespace ZentroFramework::EventRaisers
