#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/World.h"
#include "platform/reactive/Observable.h"

namespace platform::rx {

/// A frame tick: the frame number, once per frame after the components' Update, until disposed.
/// Dispose it before the world goes (binding it to a scene object does that).
Observable<int64_t> EveryUpdate(World& world);

/// Sends 0 once, `seconds` of frame time after subscribing, then completes.
Observable<int64_t> Timer(World& world, float seconds);

/// Sends the getter's value at once, then on every frame where it differs from the last one sent.
template <class T>
Observable<T> EveryValueChanged(World& world, std::function<T()> getter) {
    World* w = &world;
    return Observable<T>([w, getter](Observer<T> observer) {
        struct State {
            T last;
            Observer<T> observer;
        };
        auto state = std::make_shared<State>(State{getter(), std::move(observer)});
        if (state->observer.onNext) state->observer.onNext(state->last);
        return w->AddFrameCallback([state, getter] {
            T now = getter();
            if (now == state->last) return;
            state->last = now;
            if (state->observer.onNext) state->observer.onNext(now);
        });
    });
}

}  // namespace platform::rx
