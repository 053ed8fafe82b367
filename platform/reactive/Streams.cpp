/*
 * Builds cold, frame-driven streams from the world's frame callbacks and timers: nothing is
 * registered until Subscribe, and each subscription gets its own registration and its own shared
 * observer.
 */
#include "platform/reactive/Streams.h"

namespace platform::rx {

Observable<int64_t> EveryUpdate(World& world) {
    World* w = &world;
    return Observable<int64_t>([w](Observer<int64_t> observer) {
        auto target = std::make_shared<Observer<int64_t>>(std::move(observer));
        return w->AddFrameCallback([target, w] {
            if (target->onNext) target->onNext(w->Time().frameCount);
        });
    });
}

Observable<int64_t> Timer(World& world, float seconds) {
    World* w = &world;
    return Observable<int64_t>([w, seconds](Observer<int64_t> observer) {
        // Shared by the timer callback and the returned subscription: once disposed, the callback
        // returns without sending, even if the timer still runs it.
        auto alive = std::make_shared<bool>(true);
        auto target = std::make_shared<Observer<int64_t>>(std::move(observer));
        Subscription timer = w->After(seconds, [alive, target] {
            if (!*alive) return;
            if (target->onNext) target->onNext(0);
            if (target->onCompleted) target->onCompleted();
        });
        return Subscription([alive, timer] {
            *alive = false;
            timer.Dispose();
        });
    });
}

}  // namespace platform::rx
