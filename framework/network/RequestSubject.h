#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Result.h"
#include "platform/reactive/Subscription.h"

namespace GameAssets::Scripts::Network {

/// Receives an operation's values and then at most one end: an error or a completion.
template <class T>
struct NetworkObserver {
    std::function<void(const T&)> onNext;
    std::function<void(const platform::Diagnostic&)> onError;
    std::function<void()> onCompleted;
};

/// A multicast stream that can end with an error: each value, error or completion goes to the observers
/// subscribed at that moment. After an error or completion nothing more is relayed, and a late subscriber is told
/// the end at once; after Dispose nothing is relayed at all and subscribing does nothing.
template <class T>
class RequestSubject {
public:
    RequestSubject() : state_(std::make_shared<State>()) {}

    void OnNext(const T& value) const {
        std::shared_ptr<State> s = state_;  // an observer may destroy the owner of this subject
        if (!s->Open()) return;
        for (const auto& entry : std::vector(s->entries))
            if (entry->active && entry->observer.onNext && s->Open()) entry->observer.onNext(value);
    }
    void OnError(const platform::Diagnostic& error) const {
        std::shared_ptr<State> s = state_;
        if (!s->Open()) return;
        s->error = error;
        for (const auto& entry : s->End())
            if (entry->observer.onError && !s->disposed) entry->observer.onError(error);
    }
    void OnCompleted() const {
        std::shared_ptr<State> s = state_;
        if (!s->Open()) return;
        s->completed = true;
        for (const auto& entry : s->End())
            if (entry->observer.onCompleted && !s->disposed) entry->observer.onCompleted();
    }

    platform::rx::Subscription Subscribe(NetworkObserver<T> observer) const {
        if (state_->disposed) return {};
        if (state_->error) {
            if (observer.onError) observer.onError(*state_->error);
            return {};
        }
        if (state_->completed) {
            if (observer.onCompleted) observer.onCompleted();
            return {};
        }
        auto entry = std::make_shared<Entry>(Entry{std::move(observer)});
        state_->entries.push_back(entry);
        std::weak_ptr<State> weakState = state_;
        std::weak_ptr<Entry> weakEntry = entry;
        return platform::rx::Subscription([weakState, weakEntry] {
            auto e = weakEntry.lock();
            auto s = weakState.lock();
            if (!e || !s) return;
            e->active = false;
            std::erase(s->entries, e);
        });
    }

    /// Drops every observer; the subject relays nothing from now on.
    void Dispose() const {
        state_->disposed = true;
        state_->entries.clear();
    }

    [[nodiscard]] bool IsDisposed() const { return state_->disposed; }
    /// True once an error or a completion ended the stream.
    [[nodiscard]] bool HasEnded() const { return state_->error.has_value() || state_->completed; }
    [[nodiscard]] size_t ObserverCount() const { return state_->entries.size(); }

private:
    struct Entry {
        NetworkObserver<T> observer;
        bool active = true;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        std::optional<platform::Diagnostic> error;
        bool completed = false;
        bool disposed = false;

        [[nodiscard]] bool Open() const { return !disposed && !error && !completed; }
        /// Takes every observer off the list; an ending is told to the list as it was.
        std::vector<std::shared_ptr<Entry>> End() {
            auto ended = std::move(entries);
            entries.clear();
            for (auto& e : ended) e->active = false;
            return ended;
        }
    };

    std::shared_ptr<State> state_;
};

}  // namespace GameAssets::Scripts::Network
