#pragma once

namespace ZentroFramework::Events {

template <class T = void>
class IGameEventListener;

/// Receives parameterless raises of the events it is registered on.
template <>
class IGameEventListener<void> {
public:
    virtual ~IGameEventListener() = default;
    /// Called synchronously from the raise.
    virtual void OnEventRaised() = 0;
};

/// Receives typed raises with their value.
template <class T>
class IGameEventListener {
public:
    virtual ~IGameEventListener() = default;
    virtual void OnEventRaised(const T& value) = 0;
};

}  // namespace ZentroFramework::Events
