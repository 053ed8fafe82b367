#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
class SceneObject;
class Component;
}  // namespace platform

namespace platform::rx {

/// The empty notification of parameterless streams.
struct Unit {
    bool operator==(const Unit&) const = default;
};

/// Handle to an active subscription; Dispose ends it (once). Copies share the same subscription.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose);
    /// Ends the subscription; later calls do nothing.
    void Dispose() const;
    [[nodiscard]] bool IsDisposed() const;
    /// Ends the subscription when `owner` is destroyed (not when it is disabled).
    const Subscription& AddTo(SceneObject& owner) const;
    const Subscription& AddTo(const Component& owner) const;

private:
    struct State {
        std::function<void()> dispose;
        bool disposed = false;
    };
    std::shared_ptr<State> state_;
};

/// Ends its subscription when destroyed or given another one: for a subscription owned by a non-scene object.
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Subscription subscription) : subscription_(std::move(subscription)) {}  // NOLINT: adopts
    ~ScopedSubscription() { subscription_.Dispose(); }
    ScopedSubscription(ScopedSubscription&& other) noexcept : subscription_(std::exchange(other.subscription_, {})) {}
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
        if (this != &other) {
            subscription_.Dispose();
            subscription_ = std::exchange(other.subscription_, {});
        }
        return *this;
    }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    void Dispose() { subscription_.Dispose(); }
    [[nodiscard]] bool IsDisposed() const { return subscription_.IsDisposed(); }

private:
    Subscription subscription_;
};

/// Several subscriptions ended together.
class CompositeSubscription {
public:
    void Add(Subscription s) { items_.push_back(std::move(s)); }
    void Dispose() {
        auto items = std::move(items_);
        items_.clear();
        for (auto& s : items) s.Dispose();
    }

private:
    std::vector<Subscription> items_;
};

}  // namespace platform::rx
