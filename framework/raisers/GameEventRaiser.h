#pragma once
#include "framework/raisers/EventRaiser.h"
#include "platform/reflect/CallbackList.h"

namespace ZentroFramework::EventRaisers {

/// Invokes `onHappened` when another callback (or code) calls Raise.
class GameEventRaiser : public EventRaiser {
    RACER_OBJECT(GameEventRaiser, EventRaiser)

public:
    /// Invokes `onHappened`.
    void Raise();
    [[nodiscard]] platform::CallbackList<>& OnHappened() { return onHappened; }

private:
    platform::CallbackList<> onHappened;
};

}  // namespace ZentroFramework::EventRaisers
