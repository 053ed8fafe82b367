#pragma once
#include "framework/events/GameEventBase.h"
#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/reflect/CallbackList.h"

namespace ZentroFramework::Events {

/// Common base of the listener components; holds tool-side debugging state only.
class DebuggableGameEventListener : public platform::Component {
    RACER_OBJECT(DebuggableGameEventListener, platform::Component)

protected:
    bool _enableGizmoDebugging = true;
    platform::Color _debugColor{0, 1, 1, 1};
};

template <class T = void, class TEvent = void>
class BaseGameEventListener;

/// Forwards each raise of `_event` to `_response`, `startDuration` seconds later. Registered while enabled.
/// The delayed response is skipped if the listener has been destroyed by then.
template <>
class BaseGameEventListener<void, void> : public DebuggableGameEventListener, public IGameEventListener<> {
    RACER_OBJECT(BaseGameEventListener<>, DebuggableGameEventListener)

public:
    [[nodiscard]] virtual GameEventBase<>* GetGameEvent() const { return _event.Get(); }
    [[nodiscard]] virtual const platform::CallbackList<>& Response() const { return _response; }
    void OnEventRaised() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Takes a listener freed while still registered (its event switched while enabled) off that event.
    void OnDestroy() override;

    /// For code that builds listeners without content.
    void SetEvent(GameEventBase<>* gameEvent) { _event = gameEvent; }
    void SetStartDuration(float seconds) { startDuration = seconds; }
    [[nodiscard]] platform::CallbackList<>& MutableResponse() { return _response; }

protected:
    platform::Ref<GameEventBase<>> _previouslyRegisteredEvent;
    float startDuration = 0;
    platform::Ref<GameEventBase<>> _event;
    platform::CallbackList<> _response;
};

/// Typed listener base: forwards each typed raise, with its value, to `_response` and then to OnResponse.
template <class T, class TEvent>
class BaseGameEventListener : public DebuggableGameEventListener, public IGameEventListener<T> {
public:
    [[nodiscard]] virtual TEvent* GetGameEvent() const { return _event.Get(); }
    [[nodiscard]] virtual const platform::CallbackList<T>& Response() const { return _response; }
    /// The concrete listener's own reaction to a value.
    virtual void OnResponse(const T& value) = 0;

    void OnEventRaised(const T& value) override {
        platform::World& world = GetWorld();
        // Each raise starts its own timer; the timer outlives the listener, the response does not. The timer holds
        // the listener weakly and the value in place, so a raise allocates nothing (beyond copying a long string).
        world.Timers().Schedule(world.Time().time, startDuration,
                                [self = platform::Ref<BaseGameEventListener>(this), value] {
                                    BaseGameEventListener* listener = self.Get();
                                    if (!listener) return;
                                    listener->_response.Invoke(value);
                                    listener->OnResponse(value);
                                });
    }
    void OnEnable() override {
        if (!_event) return;
        if (auto* previous = _previouslyRegisteredEvent.Get())
            previous->RemoveListener(static_cast<IGameEventListener<T>*>(this));
        _event->AddListener(static_cast<IGameEventListener<T>*>(this));
        _previouslyRegisteredEvent = _event.Get();
    }
    void OnDisable() override {
        if (_event) _event->RemoveListener(static_cast<IGameEventListener<T>*>(this));
    }
    void OnDestroy() override {
        // Disabled listeners are already off the list; this covers a listener freed while registered.
        if (auto* previous = _previouslyRegisteredEvent.Get())
            previous->RemoveListener(static_cast<IGameEventListener<T>*>(this));
    }

    void SetEvent(TEvent* gameEvent) { _event = gameEvent; }
    void SetStartDuration(float seconds) { startDuration = seconds; }

protected:
    platform::Ref<TEvent> _previouslyRegisteredEvent;
    float startDuration = 0;
    platform::Ref<TEvent> _event;
    T _debugValue{};
    platform::CallbackList<T> _response;
};

/// The parameterless listener component.
class GameEventListener final : public BaseGameEventListener<> {
    RACER_OBJECT(GameEventListener, BaseGameEventListener<>)
};

}  // namespace ZentroFramework::Events
