#pragma once
#include "framework/events/GameEventBase.h"
#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/reflect/CallbackList.h"

/// While enabled, answers each raise of `gameEvent` by running one of its wired callbacks, picked at random,
/// `delay` seconds later (a delayed call of RaiseCallbackList by name). With `raiseOnce` only the first raise
/// counts, and the object is destroyed once that call has run.
class RandomGameEventProxy : public platform::Component {
    RACER_OBJECT(RandomGameEventProxy, platform::Component)

public:
    RandomGameEventProxy();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Schedules RaiseCallbackList after `delay`; with `raiseOnce` stops listening at once.
    void OnEventRaised();
    /// Switches on one wired callback picked uniformly from the world's generator and the others off, then invokes.
    void RaiseCallbackList();

    [[nodiscard]] platform::CallbackList<>& OnGameEventTriggered() { return onGameEventTriggered; }
    /// Counts down by one on every raise; read by no one.
    [[nodiscard]] int EventRepeatCount() const { return eventRepeatCount; }

private:
    void StopListening();

    float delay = 0;
    int eventCountToTrigger = 1;
    bool raiseOnce = false;
    platform::Ref<ZentroFramework::Events::GameEvent> gameEvent;
    platform::CallbackList<> onGameEventTriggered;
    int eventRepeatCount = 0;

    ZentroFramework::Events::GameEventBase<>::Action onRaised_;
    /// The listening of the current enabled period.
    platform::rx::Subscription listening_;
    bool destroyAfterRaise_ = false;
};
