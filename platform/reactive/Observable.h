#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "platform/reactive/Subscription.h"

namespace platform {
class World;
}

namespace platform::rx {

/// Receives a stream's values and its end.
template <class T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;
};

/// A cold description of a stream: each Subscribe runs the source afresh. Operators return new observables.
template <class T>
class Observable {
public:
    using SubscribeFn = std::function<Subscription(Observer<T>)>;

    Observable() = default;
    explicit Observable(SubscribeFn fn) : subscribe_(std::move(fn)) {}

    Subscription Subscribe(Observer<T> observer) const {
        return subscribe_ ? subscribe_(std::move(observer)) : Subscription();
    }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = nullptr) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    /// Each value, `seconds` of frame time later; values pending when the subscription ends are dropped.
    Observable<T> Delay(World& world, float seconds) const;
    /// Drops values until `trigger` has sent its first value after subscribing.
    template <class U>
    Observable<T> SkipUntil(const Observable<U>& trigger) const;
    /// Passes values until `trigger` sends its first value, then completes and unsubscribes for good.
    template <class U>
    Observable<T> TakeUntil(const Observable<U>& trigger) const;
    /// Values that satisfy `predicate`.
    Observable<T> Where(std::function<bool(const T&)> predicate) const;
    /// Each value mapped through `fn`.
    template <class F>
    auto Select(F fn) const -> Observable<std::decay_t<decltype(fn(std::declval<const T&>()))>>;
    /// Only the first `count` values, then completes.
    Observable<T> Take(int count) const;
    /// Values that differ from the previous one.
    Observable<T> DistinctUntilChanged() const;

private:
    SubscribeFn subscribe_;
};

}  // namespace platform::rx

#include "platform/reactive/ObservableOperators.inl"
