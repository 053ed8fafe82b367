#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/network/Post.h"
#include "platform/analytics/BatchSender.h"

/// Sends the analytics uploader's batches as the framework's Post operations, one operation per batch: its value
/// (the answer's body) is an acknowledgement, its error a failure. Cancelling disposes the operation, so an answer
/// that comes later is dropped.
class PostBatchSender final : public platform::analytics::BatchSender {
public:
    explicit PostBatchSender(platform::net::WebRequestService& web) : web_(web) {}
    ~PostBatchSender() override;
    PostBatchSender(const PostBatchSender&) = delete;
    PostBatchSender& operator=(const PostBatchSender&) = delete;

    Handle Send(const std::string& url, std::string body, Answered answered) override;
    void Cancel(Handle handle) override;

    /// Operations started and neither answered nor cancelled.
    [[nodiscard]] size_t OpenCount() const { return open_.size(); }

private:
    void Finish(Handle handle);

    platform::net::WebRequestService& web_;
    Handle next_ = 1;
    std::map<Handle, std::unique_ptr<ZentroFramework::Network::Post>> open_;
    // An operation that answered is destroyed later, never from inside its own delivery.
    std::vector<std::unique_ptr<ZentroFramework::Network::Post>> finished_;
};
