#include "framework/events/BaseGameEventListener.h"
#include "platform/reflect/TypeBuilder.h"

namespace ZentroFramework::Events {

RACER_DEFINE_TYPE(ZentroFramework::Events::DebuggableGameEventListener, "DebuggableGameEventListener") {
    type.Field("_enableGizmoDebugging", &DebuggableGameEventListener::_enableGizmoDebugging);
    type.Field("_debugColor", &DebuggableGameEventListener::_debugColor);
}

RACER_DEFINE_TYPE(ZentroFramework::Events::BaseGameEventListener<>, "BaseGameEventListener") {
    type.Field("startDuration", &BaseGameEventListener<>::startDuration);
    type.Field("_event", &BaseGameEventListener<>::_event);
    type.Field("_response", &BaseGameEventListener<>::_response);
}

RACER_DEFINE_TYPE(ZentroFramework::Events::GameEventListener, "GameEventListener") {}

void BaseGameEventListener<>::OnEventRaised() {
    platform::World& world = GetWorld();
    // Each raise starts its own timer; the timer outlives the listener, the response does not. Scheduled straight on
    // the queue, with the callable held in place: a raise allocates nothing.
    world.Timers().Schedule(world.Time().time, startDuration, [self = platform::Ref<BaseGameEventListener<>>(this)] {
        if (BaseGameEventListener<>* listener = self.Get(); listener) listener->_response.Invoke();
    });
}

void BaseGameEventListener<>::OnEnable() {
    if (!_event) return;
    if (auto* previous = _previouslyRegisteredEvent.Get())
        previous->RemoveListener(static_cast<IGameEventListener<>*>(this));
    _event->AddListener(static_cast<IGameEventListener<>*>(this));
    _previouslyRegisteredEvent = _event.Get();
}

void BaseGameEventListener<>::OnDisable() {
    // The remembered event is not cleared here, so a later enable or destroy can still remove the
    // listener from it.
    if (_event) _event->RemoveListener(static_cast<IGameEventListener<>*>(this));
}

void BaseGameEventListener<>::OnDestroy() {
    // Disabled listeners are already off the list; this covers a listener freed while registered.
    if (auto* previous = _previouslyRegisteredEvent.Get())
        previous->RemoveListener(static_cast<IGameEventListener<>*>(this));
}

}  // namespace ZentroFramework::Events
