#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Result.h"

namespace platform::net {
class WebRequestService;
}

namespace platform::analytics {

/// How the uploader's batches go out: a POST of a JSON body whose outcome arrives later, from the frame loop.
class BatchSender {
public:
    using Handle = uint64_t;
    /// Runs once per Send that was not cancelled: success for a 2xx answer, else why not.
    using Answered = std::function<void(Status)>;

    virtual ~BatchSender() = default;
    /// Starts a POST of `body` (application/json) to `url`; never answers from inside this call. Never returns 0.
    virtual Handle Send(const std::string& url, std::string body, Answered answered) = 0;
    /// Drops the request: its answer never runs. Unknown or finished handles are ignored.
    virtual void Cancel(Handle handle) = 0;
};

/// Sends straight through the web request service.
class WebBatchSender final : public BatchSender {
public:
    explicit WebBatchSender(net::WebRequestService& web) : web_(web) {}
    Handle Send(const std::string& url, std::string body, Answered answered) override;
    void Cancel(Handle handle) override;

private:
    net::WebRequestService& web_;
};

}  // namespace platform::analytics
