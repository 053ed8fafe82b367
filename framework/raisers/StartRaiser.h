#pragma once
#include "platform/core/Component.h"
#include "platform/reflect/CallbackList.h"

namespace ZentroFramework::EventRaisers {

/// Invokes `onHappened` when the component starts, before its first frame.
class StartRaiser : public platform::Component {
    RACER_OBJECT(StartRaiser, platform::Component)

public:
    void Start() override;
    [[nodiscard]] platform::CallbackList<>& OnHappened() { return onHappened; }

private:
    platform::CallbackList<> onHappened;
};

}  // namespace ZentroFramework::EventRaisers
