#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/reactive/Observable.h"

namespace platform::rx {

/// A hot stream source: OnNext pushes a value to every current subscriber, in subscription order.
/// Pushing allocates nothing; subscribers added during a push are not reached by it.
template <class T>
class Subject {
public:
    Subject() : state_(std::make_shared<State>()) {}

    void OnNext(const T& value) const {
        std::shared_ptr<State> keep = state_;  // a subscriber may drop the last owner of this subject
        State& s = *keep;
        size_t count = s.entries.size();
        ++s.depth;
        for (size_t i = 0; i < count; ++i) {
            Entry* e = s.entries[i].get();
            if (e->active && e->observer.onNext) e->observer.onNext(value);
        }
        --s.depth;
        if (s.depth == 0 && s.dirty) Compact(s);
    }

    /// Ends every current subscription after telling it; safe from inside a push, which then stops.
    void OnCompleted() const {
        std::shared_ptr<State> keep = state_;
        State& s = *keep;
        // Entries stay in place until the outermost push or completion ends: one of them may be running.
        size_t count = s.entries.size();
        ++s.depth;
        for (size_t i = 0; i < count; ++i) {
            Entry* e = s.entries[i].get();
            if (!e->active) continue;
            e->active = false;
            s.dirty = true;
            if (e->observer.onCompleted) e->observer.onCompleted();
        }
        --s.depth;
        if (s.depth == 0 && s.dirty) Compact(s);
    }

    Subscription Subscribe(Observer<T> observer) const { return SubscribeTo(state_, std::move(observer)); }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = nullptr) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    /// This subject as a stream that operators can be applied to.
    [[nodiscard]] Observable<T> AsObservable() const {
        std::weak_ptr<State> weak = state_;
        return Observable<T>([weak](Observer<T> observer) {
            auto s = weak.lock();
            return s ? SubscribeTo(s, std::move(observer)) : Subscription();
        });
    }

    [[nodiscard]] size_t ObserverCount() const {
        size_t n = 0;
        for (const auto& e : state_->entries) n += e->active ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        uint64_t id;
        Observer<T> observer;
        bool active = true;
    };
    struct State {
        std::vector<std::unique_ptr<Entry>> entries;
        int depth = 0;
        bool dirty = false;
        uint64_t nextId = 1;
    };

    static void Compact(State& s) {
        std::erase_if(s.entries, [](const auto& e) { return !e->active; });
        s.dirty = false;
    }

    static Subscription SubscribeTo(const std::shared_ptr<State>& s, Observer<T> observer) {
        uint64_t id = s->nextId++;
        s->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(observer)}));
        std::weak_ptr<State> weak = s;
        return Subscription([weak, id] {
            auto st = weak.lock();
            if (!st) return;
            for (auto& e : st->entries)
                if (e->id == id) e->active = false;
            if (st->depth == 0) Compact(*st);
            else st->dirty = true;
        });
    }

    std::shared_ptr<State> state_;
};

}  // namespace platform::rx
