#pragma once
// Operator bodies of Observable<T>; included from Observable.h only.
#include "platform/core/World.h"

namespace platform::rx {

template <class T>
Observable<T> Observable<T>::Delay(World& world, float seconds) const {
    Observable<T> source = *this;
    World* w = &world;
    return Observable<T>([source, w, seconds](Observer<T> observer) {
        auto alive = std::make_shared<bool>(true);
        auto target = std::make_shared<Observer<T>>(std::move(observer));
        Subscription upstream = source.Subscribe(
            [alive, target, w, seconds](const T& value) {
                w->After(seconds, [alive, target, value] {
                    if (*alive && target->onNext) target->onNext(value);
                });
            },
            [alive, target, w, seconds] {
                w->After(seconds, [alive, target] {
                    if (*alive && target->onCompleted) target->onCompleted();
                });
            });
        return Subscription([alive, upstream] {
            *alive = false;
            upstream.Dispose();
        });
    });
}

template <class T>
template <class U>
Observable<T> Observable<T>::SkipUntil(const Observable<U>& trigger) const {
    Observable<T> source = *this;
    return Observable<T>([source, trigger](Observer<T> observer) {
        struct State {
            bool open = false;
            Subscription triggerSubscription;
            Observer<T> observer;
        };
        auto state = std::make_shared<State>();
        state->observer = std::move(observer);
        state->triggerSubscription = trigger.Subscribe([state](const U&) {
            if (state->open) return;
            state->open = true;
            state->triggerSubscription.Dispose();
        });
        if (state->open) state->triggerSubscription.Dispose();
        Subscription upstream = source.Subscribe(
            [state](const T& value) {
                if (state->open && state->observer.onNext) state->observer.onNext(value);
            },
            [state] {
                if (state->observer.onCompleted) state->observer.onCompleted();
            });
        return Subscription([state, upstream] {
            state->triggerSubscription.Dispose();
            upstream.Dispose();
        });
    });
}

template <class T>
template <class U>
Observable<T> Observable<T>::TakeUntil(const Observable<U>& trigger) const {
    Observable<T> source = *this;
    return Observable<T>([source, trigger](Observer<T> observer) {
        struct State {
            bool done = false;
            Subscription upstream;
            Subscription triggerSubscription;
            Observer<T> observer;
        };
        auto state = std::make_shared<State>();
        state->observer = std::move(observer);
        state->triggerSubscription = trigger.Subscribe([state](const U&) {
            if (state->done) return;
            state->done = true;
            state->upstream.Dispose();
            state->triggerSubscription.Dispose();
            if (state->observer.onCompleted) state->observer.onCompleted();
        });
        if (state->done) {
            state->triggerSubscription.Dispose();
            return Subscription();
        }
        state->upstream = source.Subscribe(
            [state](const T& value) {
                if (!state->done && state->observer.onNext) state->observer.onNext(value);
            },
            [state] {
                if (state->done) return;
                state->done = true;
                state->triggerSubscription.Dispose();
                if (state->observer.onCompleted) state->observer.onCompleted();
            });
        // The trigger may have fired while the source was being subscribed.
        if (state->done) state->upstream.Dispose();
        return Subscription([state] {
            state->done = true;
            state->upstream.Dispose();
            state->triggerSubscription.Dispose();
        });
    });
}

template <class T>
Observable<T> Observable<T>::Where(std::function<bool(const T&)> predicate) const {
    Observable<T> source = *this;
    return Observable<T>([source, predicate](Observer<T> observer) {
        auto target = std::make_shared<Observer<T>>(std::move(observer));
        return source.Subscribe(
            [target, predicate](const T& v) {
                if (predicate(v) && target->onNext) target->onNext(v);
            },
            [target] {
                if (target->onCompleted) target->onCompleted();
            });
    });
}

template <class T>
template <class F>
auto Observable<T>::Select(F fn) const -> Observable<std::decay_t<decltype(fn(std::declval<const T&>()))>> {
    using R = std::decay_t<decltype(fn(std::declval<const T&>()))>;
    Observable<T> source = *this;
    return Observable<R>([source, fn](Observer<R> observer) {
        auto target = std::make_shared<Observer<R>>(std::move(observer));
        return source.Subscribe(
            [target, fn](const T& v) {
                if (target->onNext) target->onNext(fn(v));
            },
            [target] {
                if (target->onCompleted) target->onCompleted();
            });
    });
}

template <class T>
Observable<T> Observable<T>::Take(int count) const {
    Observable<T> source = *this;
    return Observable<T>([source, count](Observer<T> observer) {
        struct State {
            int left;
            bool done = false;
            Subscription upstream;
            Observer<T> observer;
        };
        auto state = std::make_shared<State>();
        state->left = count;
        state->observer = std::move(observer);
        if (count <= 0) {
            if (state->observer.onCompleted) state->observer.onCompleted();
            return Subscription();
        }
        state->upstream = source.Subscribe(
            [state](const T& v) {
                if (state->done) return;
                if (state->observer.onNext) state->observer.onNext(v);
                if (--state->left <= 0) {
                    state->done = true;
                    state->upstream.Dispose();
                    if (state->observer.onCompleted) state->observer.onCompleted();
                }
            },
            [state] {
                if (state->done) return;
                state->done = true;
                if (state->observer.onCompleted) state->observer.onCompleted();
            });
        if (state->done) state->upstream.Dispose();
        return Subscription([state] {
            state->done = true;
            state->upstream.Dispose();
        });
    });
}

template <class T>
Observable<T> Observable<T>::DistinctUntilChanged() const {
    Observable<T> source = *this;
    return Observable<T>([source](Observer<T> observer) {
        struct State {
            bool has = false;
            T last{};
            Observer<T> observer;
        };
        auto state = std::make_shared<State>();
        state->observer = std::move(observer);
        return source.Subscribe(
            [state](const T& v) {
                if (state->has && state->last == v) return;
                state->has = true;
                state->last = v;
                if (state->observer.onNext) state->observer.onNext(v);
            },
            [state] {
                if (state->observer.onCompleted) state->observer.onCompleted();
            });
    });
}

}  // namespace platform::rx
