/*
 * Posts a batch through the web request service and reduces the answer to success or its errors,
 * dropping the response itself; the handle is the service's own, so Cancel can pass it straight
 * back.
 */
#include "platform/analytics/BatchSender.h"

#include <utility>

#include "platform/net/WebRequestService.h"

namespace platform::analytics {

BatchSender::Handle WebBatchSender::Send(const std::string& url, std::string body, Answered answered) {
    return web_.Post(url, std::move(body), {{"Content-Type", "application/json"}},
                     [answered = std::move(answered)](Result<net::WebResponse> answer) {
                         answered(answer ? Status() : Status(answer.Forward()));
                     });
}

void WebBatchSender::Cancel(Handle handle) { web_.Cancel(handle); }

}  // namespace platform::analytics
