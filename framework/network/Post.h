#pragma once
#include <map>
#include <string>

#include "framework/network/NetworkOperation.h"

namespace platform::net {
class WebRequestService;
}

namespace ZentroFramework::Network {

/// An HTTP POST as an operation: each Process sends one more request to `url`, and every answer's body goes to
/// the same stream as a value; success never completes the stream, a failure (transport or HTTP status) ends it.
/// The body goes out as "application/x-www-form-urlencoded" unless `headers` names a content type.
/// Time-outs, redirects and the response size cap are the web request service's.
class Post : public GameAssets::Scripts::Network::NetworkOperation<std::string> {
public:
    static constexpr const char* kDefaultContentType = "application/x-www-form-urlencoded";

    /// Keeps the three values as given; `web` must outlive the requests started by Process.
    Post(platform::net::WebRequestService& web, std::string url, std::string postData,
         std::map<std::string, std::string> headers);
    /// The body is the one character "0" and there are no headers.
    Post(platform::net::WebRequestService& web, std::string url);

    /// "HttpRequest: <full class name> - url: <url>".
    [[nodiscard]] std::string ToString() const override;
    /// Starts one POST; the request cannot be cancelled, but after Dispose its answer is dropped.
    void Process() override;

    [[nodiscard]] const std::string& Url() const { return url; }
    [[nodiscard]] const std::string& PostData() const { return postData; }
    [[nodiscard]] const std::map<std::string, std::string>& Headers() const { return headers; }

private:
    platform::net::WebRequestService* web_;
    std::string url;
    std::string postData;
    std::map<std::string, std::string> headers;
};

}  // namespace ZentroFramework::Network
