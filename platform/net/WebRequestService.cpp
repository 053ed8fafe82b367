/*
 * Sends HTTP POST requests through one libcurl multi handle and reports their results from the
 * frame loop. Post checks the input, builds a Transfer and hands its easy handle to the multi
 * handle; a request that cannot start is stored with its failure instead. Poll moves the network
 * forward, turns ended transfers into results with Outcome, and only then runs completions through
 * Finish. transfers_ owns each request until it is completed or cancelled, and libcurl holds raw
 * pointers into it, so a handle must leave the multi handle before its Transfer is destroyed.
 */
#include "platform/net/WebRequestService.h"

// The browser build has no libcurl: WebRequestServiceInBrowser.cpp answers there.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>

namespace platform::net {

namespace {

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

// libcurl needs its global set-up before any handle exists; call_once lets several services share
// it.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

/// A header name is a token: visible ASCII without separators; a value may not break the header line.
bool ValidHeaderName(const std::string& name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u > 32 && u < 127 && c != ':' && c != '(' && c != ')' && c != ',' && c != ';' && c != '"' && c != '/' &&
               c != '[' && c != ']' && c != '?' && c != '=' && c != '{' && c != '}' && c != '\\' && c != '<' &&
               c != '>' && c != '@';
    });
}
bool ValidHeaderValue(const std::string& value) {
    // The explicit length 3 puts the NUL in the search set; a plain literal would end before it.
    return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool SameHeaderName(const std::string& a, const char* b) {
    std::string_view bv(b);
    if (a.size() != bv.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(bv[i])))
            return false;
    return true;
}

}  // namespace

// One request's state, held by unique_ptr so that its address stays the same while transfers_
// grows: libcurl keeps pointers to the object, its body and its error buffer.
struct WebRequestService::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string url;
    std::string body;
    std::string received;
    size_t cap = 0;
    bool tooLarge = false;
    Completion completion;
    /// Set when the request could not even start; delivered on the next poll.
    std::vector<Diagnostic> startFailure;
    std::array<char, CURL_ERROR_SIZE> error{};

    [[nodiscard]] std::string Where() const { return "POST " + url; }

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        // With a cap of 100 and 90 bytes received, a chunk of 10 fits and a chunk of 11 is refused
        // whole.
        if (t->received.size() + bytes > t->cap) {
            t->tooLarge = true;
            return 0;  // anything but `bytes` aborts the transfer
        }
        t->received.append(data, bytes);
        return bytes;
    }
};

WebRequestService::WebRequestService(WebRequestOptions options) : options_(options) {
    InitCurlOnce();
    multi_ = curl_multi_init();
}

WebRequestService::~WebRequestService() {
    // libcurl wants easy handles detached, then cleaned up, and the multi handle closed last;
    // clear() does the middle step through ~Transfer.
    for (auto& t : transfers_)
        if (t->easy && multi_) curl_multi_remove_handle(Multi(multi_), t->easy);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(Multi(multi_));
}

WebRequestService::RequestId WebRequestService::Post(std::string url, std::string body, std::vector<HttpHeader> headers,
                                                     Completion completion) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->url = std::move(url);
    t->body = std::move(body);
    t->cap = options_.maxResponseBytes;
    t->completion = std::move(completion);
    RequestId id = t->id;

    // Moves t into transfers_, so t is empty afterwards and each use returns at once. The
    // completion is not called here, which keeps Post from re-entering its caller.
    auto fail = [&](ErrorCode code, std::string message) {
        t->startFailure.push_back(Diagnostic{code, t->Where(), std::move(message)});
        transfers_.push_back(std::move(t));
        return id;
    };
    if (!multi_) return fail(ErrorCode::Unavailable, "the HTTP client could not be initialised");
    // c_str() would be read only up to the NUL, and the request would go to a shortened address.
    if (t->url.find('\0') != std::string::npos) return fail(ErrorCode::Usage, "the address contains a NUL byte");

    bool expectSet = false;
    for (const auto& [name, value] : headers) {
        if (!ValidHeaderName(name)) return fail(ErrorCode::Usage, "invalid header name \"" + name + "\"");
        if (!ValidHeaderValue(value))
            return fail(ErrorCode::Usage, "the value of header \"" + name + "\" contains a line break or NUL");
        expectSet = expectSet || SameHeaderName(name, "Expect");
        // "Name:" would remove the header in libcurl; "Name;" sends it with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headerList = curl_slist_append(t->headerList, line.c_str());
    }
    // A waiting "100 Continue" round trip only costs time against our own endpoints.
    if (!expectSet) t->headerList = curl_slist_append(t->headerList, "Expect:");

    CURL* easy = curl_easy_init();
    if (!easy) return fail(ErrorCode::Unavailable, "the HTTP client could not create a request");
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The explicit size sends bodies with NUL bytes whole. POSTFIELDS is not copied, so t->body
    // must stay unchanged until the transfer ends.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->body.data());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets are limited too, so a server cannot lead the request to another scheme such
    // as file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options_.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
    // This can stop a transfer as soon as the announced length exceeds the cap; Write counts the
    // bytes that arrive, so a body without an announced length meets the same limit.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Loopback addresses bypass a proxy set in the environment.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "racer/" RACER_VERSION);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error.data());
    // The way back from a handle to its Transfer, which Poll reads when the handle ends.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        // Cleared because ~Transfer would otherwise clean up the same handle a second time.
        t->easy = nullptr;
        return fail(ErrorCode::Unavailable, "the HTTP client refused the request");
    }
    transfers_.push_back(std::move(t));
    return id;
}

void WebRequestService::Cancel(RequestId id) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& t) { return t->id == id; });
    if (it == transfers_.end()) return;
    if ((*it)->easy) curl_multi_remove_handle(Multi(multi_), (*it)->easy);
    transfers_.erase(it);
}

size_t WebRequestService::PendingCount() const { return transfers_.size(); }

void WebRequestService::BeginFrame(float /*dt*/) { Poll(); }

namespace {

Result<WebResponse> Outcome(CURLcode code, CURL* easy, bool tooLarge, size_t cap, const std::string& where,
                            const char* detail, std::string body) {
    // The error buffer is empty when libcurl had no detail to add; the generic text for the code
    // is used then.
    std::string why = detail && *detail ? std::string(detail) : std::string(curl_easy_strerror(code));
    // Comes before the switch because a body stopped by Write ends as a write error, which would
    // be reported as a plain failed transfer.
    if (tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return Fail(ErrorCode::Unreadable, where,
                    "response refused: larger than the limit of " + std::to_string(cap) + " bytes");
    switch (code) {
        case CURLE_OK: break;
        case CURLE_OPERATION_TIMEDOUT: return Fail(ErrorCode::Unavailable, where, "timed out: " + why);
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return Fail(ErrorCode::Usage, where, "bad address: " + why);
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT: return Fail(ErrorCode::Unavailable, where, "no connection: " + why);
        default: return Fail(ErrorCode::Unavailable, where, "transfer failed: " + why);
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200 && status < 300) return WebResponse{status, std::move(body)};
    // A client error is the request's fault; anything else is the server's.
    ErrorCode kind = status >= 400 && status < 500 ? ErrorCode::Usage : ErrorCode::Unavailable;
    return Fail(kind, where, "HTTP status " + std::to_string(status));
}

}  // namespace

void WebRequestService::Poll() {
    // A completion that polls again would re-enter libcurl; with nothing running there is nothing to advance.
    if (polling_ || !multi_ || transfers_.empty()) return;
    polling_ = true;
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);

    std::vector<std::pair<RequestId, Result<WebResponse>>> ready;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        ready.emplace_back(t->id, Outcome(msg->data.result, t->easy, t->tooLarge, t->cap, t->Where(), t->error.data(),
                                          std::move(t->received)));
        // Done last, since removing the handle invalidates msg.
        curl_multi_remove_handle(Multi(multi_), t->easy);
    }
    for (const auto& t : transfers_)
        if (!t->startFailure.empty()) ready.emplace_back(t->id, Failure{t->startFailure});

    // Completions run last: one may start or cancel requests, including others that ended in this poll.
    for (auto& [id, result] : ready) {
        // Looked up by id, as an earlier completion may have moved or destroyed entries since
        // ready was filled.
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [id = id](const auto& t) { return t->id == id; });
        if (it == transfers_.end()) continue;  // cancelled by an earlier completion
        // Out of the list before the completion runs, so PendingCount no longer counts it and
        // Cancel with its id does nothing.
        std::unique_ptr<Transfer> done = std::move(*it);
        transfers_.erase(it);
        Finish(std::move(done), std::move(result));
    }
    polling_ = false;
}

void WebRequestService::Finish(std::unique_ptr<Transfer> transfer, Result<WebResponse> result) {
    // The completion is taken out first so that the handle and buffers are freed before it runs;
    // with an empty one the result is dropped.
    Completion completion = std::move(transfer->completion);
    transfer.reset();
    if (completion) completion(std::move(result));
}

}  // namespace platform::net

#endif
