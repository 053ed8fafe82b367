#pragma once
#include <functional>
#include <memory>

namespace platform {

/// A callback with identity: copies compare equal, separately made ones do not, so it can be removed again.
template <class... Args>
class Delegate {
public:
    Delegate() = default;
    template <class F>
    requires std::is_invocable_v<F&, Args...> &&(!std::is_same_v<std::decay_t<F>, Delegate>)Delegate(F fn)
        : fn_(std::make_shared<std::function<void(Args...)>>(std::move(fn))) {}

    void operator()(Args... args) const {
        if (fn_) (*fn_)(args...);
    }
    explicit operator bool() const { return fn_ != nullptr; }
    bool operator==(const Delegate& o) const { return fn_ == o.fn_; }

private:
    std::shared_ptr<std::function<void(Args...)>> fn_;
};

}  // namespace platform
