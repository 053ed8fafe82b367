#pragma once
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/World.h"

namespace racer::testing {

/// A real HTTP server on 127.0.0.1 and an ephemeral port, run on its own thread for one test. It records every
/// request it receives and answers on a few fixed paths:
///   /echo   200, "echo:" + body          /status/N  status N, body "status N"
///   /hold   answers only after Release   /big/N     200, N bytes of a repeating pattern (with a length)
///   /chunked/N  200, N bytes sent in chunks without a length
class LoopbackHttpServer {
public:
    struct Received {
        std::string method;
        std::string path;
        std::string body;
        std::multimap<std::string, std::string> headers;

        /// The value of the first header named `name` (any case), or "" when absent.
        [[nodiscard]] std::string Header(const std::string& name) const {
            for (const auto& [key, value] : headers)
                if (Lower(key) == Lower(name)) return value;
            return "";
        }
        [[nodiscard]] size_t HeaderCount(const std::string& name) const {
            size_t n = 0;
            for (const auto& [key, value] : headers) n += Lower(key) == Lower(name) ? 1 : 0;
            return n;
        }
    };

    LoopbackHttpServer() {
        server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_content("echo:" + req.body, "text/plain");
        });
        server_.Post(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.status = std::stoi(req.matches[1]);
            res.set_content("status " + std::string(req.matches[1]), "text/plain");
        });
        server_.Post("/hold", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return release_; });
            res.set_content("released", "text/plain");
        });
        server_.Post(R"(/big/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_content(Pattern(std::stoul(req.matches[1])), "application/octet-stream");
        });
        server_.Post(R"(/chunked/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            auto content = std::make_shared<std::string>(Pattern(std::stoul(req.matches[1])));
            res.set_chunked_content_provider(
                "application/octet-stream", [content](size_t offset, httplib::DataSink& sink) {
                    if (offset >= content->size()) {
                        sink.done();
                        return true;
                    }
                    return sink.write(content->data() + offset, std::min<size_t>(64 * 1024, content->size() - offset));
                });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackHttpServer() {
        Release();
        server_.stop();
        thread_.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    /// Lets every held request answer.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }
    [[nodiscard]] std::vector<Received> Requests() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    [[nodiscard]] size_t RequestCount() const {
        std::lock_guard lock(mutex_);
        return received_.size();
    }

    /// `size` bytes of a pattern whose period (251) does not divide any power of two, so a lost block shows.
    static std::string Pattern(size_t size) {
        std::string s(size, '\0');
        for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + i % 251 % 26);
        return s;
    }

private:
    static std::string Lower(std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    void Record(const httplib::Request& req) {
        Received r{req.method, req.path, req.body, {}};
        for (const auto& [key, value] : req.headers) r.headers.emplace(key, value);
        std::lock_guard lock(mutex_);
        received_.push_back(std::move(r));
    }

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::vector<Received> received_;
};

/// A loopback port with nothing listening: bound, so no one else takes it, and connections to it are refused.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

/// Runs frames of 1/60 s until `done` holds, pausing a millisecond between frames so that the loopback server
/// can answer; gives up after `maxFrames`. Returns the number of frames run.
int RunFramesUntil(platform::World& world, const std::function<bool()>& done, int maxFrames = 20000);

}  // namespace racer::testing
