/*
 * Sends POST requests through the web request service and turns each answer into stream events.
 * Process builds the header list and passes the service a callback that holds only a weak handle.
 * When the answer comes, the callback looks the operation up again and raises either a value or an
 * error.
 */
#include "framework/network/Post.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "platform/net/WebRequestService.h"

namespace ZentroFramework::Network {

namespace {

// The size test comes first because std::equal reads as many characters of kName as name has. The
// cast keeps std::tolower defined for negative char values.
bool IsContentType(const std::string& name) {
    static constexpr std::string_view kName = "content-type";
    return name.size() == kName.size() && std::equal(name.begin(), name.end(), kName.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace

Post::Post(platform::net::WebRequestService& web, std::string address, std::string body,
           std::map<std::string, std::string> requestHeaders)
    : web_(&web), url(std::move(address)), postData(std::move(body)), headers(std::move(requestHeaders)) {}

Post::Post(platform::net::WebRequestService& web, std::string address) : Post(web, std::move(address), "0", {}) {}

std::string Post::ToString() const {
    return "HttpRequest: " + GameAssets::Scripts::Network::TypeFullName(typeid(*this)) + " - url: " + url;
}

void Post::Process() {
    // std::string already holds the body's UTF-8 bytes as they go on the wire.
    std::vector<platform::net::HttpHeader> requestHeaders(headers.begin(), headers.end());
    // HTTP header names ignore case but the map's keys do not, so every key is compared, and
    // "CONTENT-TYPE" also suppresses the default.
    if (std::none_of(headers.begin(), headers.end(), [](const auto& h) { return IsContentType(h.first); }))
        requestHeaders.emplace_back("Content-Type", kDefaultContentType);
    web_->Post(url, postData, std::move(requestHeaders),
               [handle = WeakHandle()](platform::Result<platform::net::WebResponse> response) {
                   // The cast holds because the handle was taken from this same Post.
                   auto* self = static_cast<Post*>(handle.Get());
                   if (!self) return;
                   if (response) self->RaiseOnNext(response->body);
                   else self->RaiseOnFail(response.Errors().front());
               });
}

}  // namespace ZentroFramework::Network
