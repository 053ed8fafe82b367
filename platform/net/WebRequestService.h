#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Result.h"
#include "platform/core/World.h"

namespace platform::net {

/// Limits every request of a service gets, so that no request can hang or grow without bound.
struct WebRequestOptions {
    long connectTimeoutMs = 10'000;             ///< to establish the connection
    long totalTimeoutMs = 30'000;               ///< for the whole exchange, connection included
    size_t maxResponseBytes = 4 * 1024 * 1024;  ///< a larger body is refused, never truncated
    long maxRedirects = 5;                      ///< http and https only
};

/// A request header as sent: name and value.
using HttpHeader = std::pair<std::string, std::string>;

/// A finished exchange with a 2xx status.
struct WebResponse {
    long status = 0;
    std::string body;
};

/// HTTP requests on libcurl's multi interface, driven from the frame loop: starting a request never blocks, each
/// BeginFrame advances every transfer without waiting, and completions run there, on the thread that runs frames.
/// A failure (bad address or header, refused connection, time-out, a non-2xx status, a body over the cap) is a
/// Diagnostic whose `where` is "POST <url>". Requests still running when the service goes are dropped unanswered.
class WebRequestService final : public System {
public:
    using RequestId = uint64_t;
    using Completion = std::function<void(Result<WebResponse>)>;

    explicit WebRequestService(WebRequestOptions options = {});
    ~WebRequestService() override;
    WebRequestService(const WebRequestService&) = delete;
    WebRequestService& operator=(const WebRequestService&) = delete;

    /// Starts a POST of `body` to `url` with `headers` in order; `completion` runs once, from a later BeginFrame
    /// (or Poll), never from inside this call, unless the request is cancelled first.
    RequestId Post(std::string url, std::string body, std::vector<HttpHeader> headers, Completion completion);
    /// Drops the request: its completion never runs. Unknown or finished ids are ignored.
    void Cancel(RequestId id);

    /// Advances the transfers and runs the completions of those that ended; never waits.
    void Poll();
    void BeginFrame(float dt) override;

    /// Requests started and not yet completed or cancelled.
    [[nodiscard]] size_t PendingCount() const;
    [[nodiscard]] const WebRequestOptions& Options() const { return options_; }

private:
    struct Transfer;
    void Finish(std::unique_ptr<Transfer> transfer, Result<WebResponse> result);

    WebRequestOptions options_;
    [[maybe_unused]] void* multi_ = nullptr;  // CURLM*, kept out of the header; none in the browser build
    std::vector<std::unique_ptr<Transfer>> transfers_;
    RequestId nextId_ = 1;
    bool polling_ = false;
};

}  // namespace platform::net
