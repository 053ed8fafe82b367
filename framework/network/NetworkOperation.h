#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "framework/network/RequestSubject.h"
#include "framework/network/TypeFullName.h"

namespace GameAssets::Scripts::Network {

/// A request modelled as a stream: subscribe, then Process; the outcome arrives as values and at most one end
/// (an error or a completion), on the thread that runs frames. Not copyable: pending completions find the
/// operation through a handle that dies with it, so a response for a destroyed operation is dropped.
template <class T>
class NetworkOperation {
public:
    NetworkOperation() = default;
    virtual ~NetworkOperation() = default;
    NetworkOperation(const NetworkOperation&) = delete;
    NetworkOperation& operator=(const NetworkOperation&) = delete;

    /// The concrete class's full name, namespaces joined by ".".
    [[nodiscard]] virtual std::string ToString() const { return TypeFullName(typeid(*this)); }
    /// Adds `observer` to the outcome stream; an observer that comes after a value does not get it.
    virtual platform::rx::Subscription Subscribe(NetworkObserver<T> observer) {
        return requestSubject ? requestSubject->Subscribe(std::move(observer)) : platform::rx::Subscription();
    }
    platform::rx::Subscription Subscribe(std::function<void(const T&)> onNext,
                                         std::function<void(const platform::Diagnostic&)> onError = nullptr,
                                         std::function<void()> onCompleted = nullptr) {
        return Subscribe(NetworkObserver<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
    }
    /// Drops every observer; nothing is delivered afterwards, also for requests already on their way.
    virtual void Dispose() {
        if (requestSubject) requestSubject->Dispose();
    }
    /// Starts the operation.
    virtual void Process() = 0;

    [[nodiscard]] bool IsDisposed() const { return requestSubject && requestSubject->IsDisposed(); }

protected:
    /// Passes `data` to the observers, then completes the stream.
    void RaiseOnSuccess(const T& data) {
        auto subject = requestSubject;  // an observer may destroy this operation
        subject->OnNext(data);
        subject->OnCompleted();
    }
    /// Ends the stream with `e`; the completion that follows has no effect.
    void RaiseOnFail(const platform::Diagnostic& e) {
        auto subject = requestSubject;
        subject->OnError(e);
        subject->OnCompleted();
    }
    /// Passes `data` to the observers; the stream stays open.
    void RaiseOnNext(const T& data) {
        auto subject = requestSubject;
        subject->OnNext(data);
    }

    /// Finds this operation while it exists; completions that may outlive it hold one.
    class Handle {
    public:
        explicit Handle(std::weak_ptr<NetworkOperation*> target) : target_(std::move(target)) {}
        [[nodiscard]] NetworkOperation* Get() const {
            auto locked = target_.lock();
            return locked ? *locked : nullptr;
        }

    private:
        std::weak_ptr<NetworkOperation*> target_;
    };
    [[nodiscard]] Handle WeakHandle() const { return Handle(lifetime_); }

    std::shared_ptr<RequestSubject<T>> requestSubject = std::make_shared<RequestSubject<T>>();

private:
    std::shared_ptr<NetworkOperation*> lifetime_ = std::make_shared<NetworkOperation*>(this);
};

}  // namespace GameAssets::Scripts::Network
