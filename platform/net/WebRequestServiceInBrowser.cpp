// The request service of the browser build, which has no libcurl: every request fails Unavailable on the next
// poll, so callers take their offline path. The page's fetch is where real requests will go.
#ifdef __EMSCRIPTEN__
#include <algorithm>

#include "platform/net/WebRequestService.h"

namespace platform::net {

struct WebRequestService::Transfer {
    RequestId id = 0;
    std::string url;
    Completion completion;
};

WebRequestService::WebRequestService(WebRequestOptions options) : options_(options) {}

WebRequestService::~WebRequestService() = default;

WebRequestService::RequestId WebRequestService::Post(std::string url, std::string, std::vector<HttpHeader>,
                                                     Completion completion) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->url = std::move(url);
    t->completion = std::move(completion);
    const RequestId id = t->id;
    transfers_.push_back(std::move(t));
    return id;
}

void WebRequestService::Cancel(RequestId id) {
    std::erase_if(transfers_, [id](const auto& t) { return t->id == id; });
}

size_t WebRequestService::PendingCount() const { return transfers_.size(); }

void WebRequestService::BeginFrame(float /*dt*/) { Poll(); }

void WebRequestService::Poll() {
    if (polling_) return;
    polling_ = true;
    // Completions may start or cancel requests: take the current ones first, then answer them.
    std::vector<std::unique_ptr<Transfer>> ready = std::move(transfers_);
    transfers_.clear();
    for (auto& t : ready) {
        const std::string where = "POST " + t->url;
        Finish(std::move(t), Fail(ErrorCode::Unavailable, where, "this browser build has no HTTP client"));
    }
    polling_ = false;
}

void WebRequestService::Finish(std::unique_ptr<Transfer> transfer, Result<WebResponse> result) {
    Completion completion = std::move(transfer->completion);
    transfer.reset();
    if (completion) completion(std::move(result));
}

}  // namespace platform::net
#endif
