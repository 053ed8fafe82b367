#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "framework/events/IGameEventListener.h"
#include "framework/events/PayloadName.h"
#include "platform/core/DataAsset.h"
#include "platform/core/Delegate.h"
#include "platform/reactive/Subject.h"
#include "platform/reflect/TypeInfo.h"

namespace ZentroFramework::Events {

using Unit = platform::rx::Unit;

template <class T = void>
class GameEventBase;

/// An event asset: raised by anyone holding it, reacted to by listener objects, callbacks and stream subscribers.
/// Raising is synchronous and allocates nothing.
template <>
class GameEventBase<void> : public platform::DataAsset {
    RACER_OBJECT(GameEventBase<void>, platform::DataAsset)

public:
    using Action = platform::Delegate<>;

    /// Listeners last to first, then callbacks last to first, then one empty notification to the stream.
    void Raise();
    /// Appends the listener unless it is already there; disposing the subscription removes it (as RemoveListener
    /// does, whoever added it), and does nothing once the event is gone.
    platform::rx::Subscription AddListener(IGameEventListener<>* listener);
    void RemoveListener(IGameEventListener<>* listener);
    platform::rx::Subscription AddListener(const Action& action);
    void RemoveListener(const Action& action);
    /// Empties the listener and callback lists (stream subscriptions stay).
    void RemoveAll();
    platform::rx::Subscription Subscribe(platform::rx::Observer<Unit> observer) {
        return subject.Subscribe(std::move(observer));
    }
    platform::rx::Subscription Subscribe(std::function<void(const Unit&)> onNext) {
        return subject.Subscribe(std::move(onNext));
    }
    /// The event as a stream of empty notifications, one per parameterless raise.
    [[nodiscard]] platform::rx::Observable<Unit> AsObservable() const { return subject.AsObservable(); }

    [[nodiscard]] size_t ListenerCount() const { return _listeners.size(); }
    [[nodiscard]] size_t ActionCount() const { return _actions.size(); }
    [[nodiscard]] virtual std::string ToString() const { return Name(); }

protected:
    void RaiseParameterless();
    /// A subscription that runs `remove` on this event while it still exists.
    template <class Self, class Remove>
    platform::rx::Subscription RemovalOf(Self* self, Remove remove) {
        platform::Ref<Self> event(self);
        return platform::rx::Subscription([event, remove] {
            if (Self* e = event.Get()) remove(*e);
        });
    }

    std::vector<IGameEventListener<>*> _listeners;
    std::vector<Action> _actions;
    platform::rx::Subject<Unit> subject;
};

/// Base of the events that carry one value of type T.
template <class T>
class GameEventBase : public GameEventBase<void> {
public:
    using TypedAction = platform::Delegate<const T&>;
    using GameEventBase<void>::AddListener;
    using GameEventBase<void>::RemoveListener;
    using GameEventBase<void>::Subscribe;
    using GameEventBase<void>::Raise;

    /// Typed listeners, parameterless listeners, typed callbacks, parameterless callbacks (each last to first),
    /// then the typed stream; the parameterless stream is not notified.
    void Raise(const T& value) {
        for (int i = static_cast<int>(_typedListeners.size()) - 1; i >= 0; --i)
            if (i < static_cast<int>(_typedListeners.size()))
                _typedListeners[static_cast<size_t>(i)]->OnEventRaised(value);
        for (int i = static_cast<int>(_listeners.size()) - 1; i >= 0; --i)
            if (i < static_cast<int>(_listeners.size())) _listeners[static_cast<size_t>(i)]->OnEventRaised();
        for (int i = static_cast<int>(_typedActions.size()) - 1; i >= 0; --i)
            if (i < static_cast<int>(_typedActions.size())) {
                TypedAction action = _typedActions[static_cast<size_t>(i)];
                action(value);
            }
        for (int i = static_cast<int>(_actions.size()) - 1; i >= 0; --i)
            if (i < static_cast<int>(_actions.size())) {
                Action action = _actions[static_cast<size_t>(i)];
                action();
            }
        typedSubject.OnNext(value);
    }
    /// The typed forms of the parameterless AddListener: the same contains-check and subscription.
    platform::rx::Subscription AddListener(IGameEventListener<T>* listener) {
        if (listener && std::find(_typedListeners.begin(), _typedListeners.end(), listener) == _typedListeners.end())
            _typedListeners.push_back(listener);
        return this->RemovalOf(this, [listener](GameEventBase& e) { e.RemoveListener(listener); });
    }
    void RemoveListener(IGameEventListener<T>* listener) { std::erase(_typedListeners, listener); }
    platform::rx::Subscription AddListener(const TypedAction& action) {
        if (action && std::find(_typedActions.begin(), _typedActions.end(), action) == _typedActions.end())
            _typedActions.push_back(action);
        return this->RemovalOf(this, [action](GameEventBase& e) { e.RemoveListener(action); });
    }
    void RemoveListener(const TypedAction& action) { std::erase(_typedActions, action); }
    platform::rx::Subscription Subscribe(platform::rx::Observer<T> observer) {
        return typedSubject.Subscribe(std::move(observer));
    }
    platform::rx::Subscription Subscribe(std::function<void(const T&)> onNext) {
        return typedSubject.Subscribe(std::move(onNext));
    }
    [[nodiscard]] platform::rx::Observable<T> AsTypedObservable() const { return typedSubject.AsObservable(); }
    [[nodiscard]] size_t TypedListenerCount() const { return _typedListeners.size(); }
    [[nodiscard]] size_t TypedActionCount() const { return _typedActions.size(); }

    /// "GameEventBase<" + payload type name + ">".
    [[nodiscard]] std::string ToString() const override {
        return std::string("GameEventBase<") + PayloadTypeName() + ">";
    }
    [[nodiscard]] virtual const char* PayloadTypeName() const { return PayloadName<T>(); }

protected:
    std::vector<IGameEventListener<T>*> _typedListeners;
    std::vector<TypedAction> _typedActions;
    platform::rx::Subject<T> typedSubject;
    T _debugValue{};  // raised by hand in tools; no run-time effect
};

/// The parameterless event.
class GameEvent final : public GameEventBase<> {
    RACER_OBJECT(GameEvent, GameEventBase<>)
};

}  // namespace ZentroFramework::Events
