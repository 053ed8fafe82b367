#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/analytics/BatchSender.h"
#include "platform/core/Result.h"
#include "platform/core/World.h"
#include "platform/net/WebRequestService.h"

namespace platform::analytics {

class AnalyticsQueue;

struct UploadOptions {
    std::string endpoint;                ///< where batches are posted; empty keeps every event queued
    size_t batchSize = 50;               ///< events per request
    double initialBackoffSeconds = 2.0;  ///< the wait after the first failure; it doubles with each failure
    double maxBackoffSeconds = 300.0;
};

/// Sends the queue's events to the endpoint from the frame loop, oldest first, one batch in flight at a time:
/// a POST of {"events": [ ... ]} as application/json. A batch leaves the queue only after a 2xx answer; any
/// failure (no connection, time-out, any other status) keeps it and waits, doubling the wait each time, before
/// trying the same events again. A batch whose answer was lost may thus arrive twice, with the same ids.
class AnalyticsUploader final : public System {
public:
    /// Sends through the web request service directly.
    AnalyticsUploader(AnalyticsQueue& queue, net::WebRequestService& web, UploadOptions options);
    /// Sends through `sender`, which must outlive the uploader.
    AnalyticsUploader(AnalyticsQueue& queue, BatchSender& sender, UploadOptions options);
    ~AnalyticsUploader() override;
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    /// Advances the uploader's clock by `dt` and starts the next batch when one is due.
    void Update(float dt) override;

    [[nodiscard]] bool InFlight() const { return inFlight_ != 0; }
    /// Batches started so far, and those the endpoint acknowledged.
    [[nodiscard]] int64_t Attempts() const { return attempts_; }
    [[nodiscard]] int64_t Acknowledged() const { return acknowledged_; }
    [[nodiscard]] int ConsecutiveFailures() const { return failures_; }
    /// The wait in force after the last failure; 0 after a success.
    [[nodiscard]] double BackoffSeconds() const { return backoff_; }
    /// Why the last batch failed; empty after a success.
    [[nodiscard]] const Diagnostics& LastError() const { return lastError_; }
    [[nodiscard]] const UploadOptions& Options() const { return options_; }

private:
    AnalyticsUploader(AnalyticsQueue& queue, std::unique_ptr<WebBatchSender> own, BatchSender* sender,
                      UploadOptions options);
    void SendNextBatch();
    void OnAnswer(int64_t lastSequence, const Status& answer);

    AnalyticsQueue& queue_;
    std::unique_ptr<WebBatchSender> ownSender_;  // when built on the web request service
    BatchSender& sender_;
    UploadOptions options_;
    double clock_ = 0;
    double nextAttemptAt_ = 0;
    double backoff_ = 0;
    int failures_ = 0;
    int64_t attempts_ = 0;
    int64_t acknowledged_ = 0;
    BatchSender::Handle inFlight_ = 0;
    Diagnostics lastError_;
};

}  // namespace platform::analytics
