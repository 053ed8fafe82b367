/*
 * Subscribes to a game event while enabled and turns each raise into a delayed call that runs one
 * wired callback. Disable, destroy and the raise-once path all end the subscription through
 * StopListening. Raise-once is noted at the raise but acted on after the delayed call, so the
 * object stays for its own delay.
 */
#include "framework/utilities/RandomGameEventProxy.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/core/World.h"
#include "platform/reflect/DelayedInvoke.h"

RACER_DEFINE_TYPE(RandomGameEventProxy, "RandomGameEventProxy") {
    type.Field("delay", &RandomGameEventProxy::delay);
    type.Field("eventCountToTrigger", &RandomGameEventProxy::eventCountToTrigger);
    type.Field("raiseOnce", &RandomGameEventProxy::raiseOnce);
    type.Field("gameEvent", &RandomGameEventProxy::gameEvent);
    type.Field("onGameEventTriggered", &RandomGameEventProxy::onGameEventTriggered);
    type.Operation("OnEventRaised", &RandomGameEventProxy::OnEventRaised);
    // OnEventRaised schedules this operation by its string name, so the two spellings must stay
    // the same.
    type.Operation("RaiseCallbackList", &RandomGameEventProxy::RaiseCallbackList);
}

RandomGameEventProxy::RandomGameEventProxy() : onRaised_([this] { OnEventRaised(); }) {}

void RandomGameEventProxy::OnEnable() {
    if (!gameEvent) return;
    listening_ = gameEvent->AddListener(onRaised_);
}

void RandomGameEventProxy::OnDisable() { StopListening(); }

void RandomGameEventProxy::OnDestroy() { StopListening(); }

void RandomGameEventProxy::StopListening() { listening_.Dispose(); }

void RandomGameEventProxy::OnEventRaised() {
    platform::reflect::InvokeAfter(GetWorld(), *this, "RaiseCallbackList", delay);
    --eventRepeatCount;
    if (raiseOnce) {
        StopListening();
        destroyAfterRaise_ = true;
    }
}

void RandomGameEventProxy::RaiseCallbackList() {
    const int n = static_cast<int>(onGameEventTriggered.Wired().size());
    // With nothing wired no number is drawn, which leaves the world's random sequence untouched.
    const int k = n > 0 ? GetWorld().Rng().Range(0, n) : 0;
    // The switches keep their state after the call, so each raise rewrites them all: with n = 3
    // and k = 1, only entry 1 stays on.
    for (int i = 0; i < n; ++i) onGameEventTriggered.SetWiredEnabled(static_cast<size_t>(i), i == k);
    onGameEventTriggered.Invoke();
    if (destroyAfterRaise_) GetWorld().Destroy(&Owner());
}
