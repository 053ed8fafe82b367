#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class SceneObject;
class Component;
}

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
