/*
 * Turns the world's frame callbacks and timers into cold streams: each subscription registers its
 * own callback, and disposing it unregisters that callback. The world is held by raw pointer, so
 * it must outlive them.
 */
#include "platform/reactive/Streams.h"

namespace platform::rx {

Observable<int64_t> EveryUpdate(World& world) {
    World* w = &world;
    return Observable<int64_t>([w](Observer<int64_t> observer) {
        auto target = std::make_shared<Observer<int64_t>>(std::move(observer));
        auto id = w->AddFrameCallback([target, w] {
            if (target->onNext) target->onNext(w->Time().frameCount);
        });
        return Subscription([w, id] { w->RemoveFrameCallback(id); });
    });
}

Observable<int64_t> Timer(World& world, float seconds) {
    World* w = &world;
    return Observable<int64_t>([w, seconds](Observer<int64_t> observer) {
        auto alive = std::make_shared<bool>(true);
        auto target = std::make_shared<Observer<int64_t>>(std::move(observer));
        auto id = w->After(seconds, [alive, target] {
            // The flag is shared with the disposer, so a callback that still runs after disposal
            // sends nothing.
            if (!*alive) return;
            if (target->onNext) target->onNext(0);
            if (target->onCompleted) target->onCompleted();
        });
        return Subscription([alive, w, id] {
            *alive = false;
            w->Timers().Cancel(id);
        });
    });
}

}  // namespace platform::rx
