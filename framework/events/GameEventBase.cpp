/*
 * Implements the parameterless event, which keeps one list of listener objects and one of
 * callbacks and notifies both before the stream. Raise runs inline on the caller's stack, so a
 * reaction can change either list in the middle of a walk. Both AddListener forms hand back a
 * subscription that goes through the matching RemoveListener when disposed.
 */
#include "framework/events/GameEventBase.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>

namespace ZentroFramework::Events {

RACER_DEFINE_TYPE(ZentroFramework::Events::GameEventBase<void>, "GameEventBase") {
    type.Operation("Raise", static_cast<void (GameEventBase<void>::*)()>(&GameEventBase<void>::Raise));
    type.Operation("RemoveAll", &GameEventBase<void>::RemoveAll);
}

RACER_DEFINE_TYPE(ZentroFramework::Events::GameEvent, "GameEvent") {}

void GameEventBase<void>::Raise() { RaiseParameterless(); }

void GameEventBase<void>::RaiseParameterless() {
    // Walk by index, re-reading the list: a reaction may remove itself or others.
    for (int i = static_cast<int>(_listeners.size()) - 1; i >= 0; --i)
        if (i < static_cast<int>(_listeners.size())) _listeners[static_cast<size_t>(i)]->OnEventRaised();
    for (int i = static_cast<int>(_actions.size()) - 1; i >= 0; --i)
        if (i < static_cast<int>(_actions.size())) {
            Action action = _actions[static_cast<size_t>(i)];  // keeps it alive if it removes itself
            action();
        }
    subject.OnNext(Unit{});
}

platform::rx::Subscription GameEventBase<void>::AddListener(IGameEventListener<>* listener) {
    // A null listener is never stored, which lets RaiseParameterless call through the entries
    // unchecked; its subscription simply finds nothing to erase.
    if (listener && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
        _listeners.push_back(listener);
    return RemovalOf(this, [listener](GameEventBase& e) { e.RemoveListener(listener); });
}

void GameEventBase<void>::RemoveListener(IGameEventListener<>* listener) { std::erase(_listeners, listener); }

platform::rx::Subscription GameEventBase<void>::AddListener(const Action& action) {
    // Entries are matched by Delegate equality, so the copy captured below is enough to find this
    // one again.
    if (action && std::find(_actions.begin(), _actions.end(), action) == _actions.end()) _actions.push_back(action);
    return RemovalOf(this, [action](GameEventBase& e) { e.RemoveListener(action); });
}

void GameEventBase<void>::RemoveListener(const Action& action) { std::erase(_actions, action); }

void GameEventBase<void>::RemoveAll() {
    // Subscriptions handed out earlier stay live: disposing one after this erases nothing, unless
    // the same listener was added again, which it then removes.
    _listeners.clear();
    _actions.clear();
}

}  // namespace ZentroFramework::Events
