/*
 * Drains the queue in batches from the frame loop. Update starts a batch when none is in flight
 * and the wait is over; OnAnswer later removes the batch or sets the next wait. Time is the sum of
 * the frame steps, so the backoff follows the dt it is given and not the wall clock.
 */
#include "platform/analytics/AnalyticsUploader.h"

#include <algorithm>

#include "platform/analytics/AnalyticsQueue.h"

namespace platform::analytics {

AnalyticsUploader::AnalyticsUploader(AnalyticsQueue& queue, net::WebRequestService& web, UploadOptions options)
    : AnalyticsUploader(queue, std::make_unique<WebBatchSender>(web), nullptr, std::move(options)) {}

AnalyticsUploader::AnalyticsUploader(AnalyticsQueue& queue, BatchSender& sender, UploadOptions options)
    : AnalyticsUploader(queue, nullptr, &sender, std::move(options)) {}

// Exactly one of `own` and `sender` is set. ownSender_ is declared before sender_, so it already
// exists when the reference binds to it.
AnalyticsUploader::AnalyticsUploader(AnalyticsQueue& queue, std::unique_ptr<WebBatchSender> own, BatchSender* sender,
                                     UploadOptions options)
    : queue_(queue), ownSender_(std::move(own)), sender_(sender ? *sender : *ownSender_), options_(std::move(options)) {
    options_.batchSize = std::max<size_t>(options_.batchSize, 1);
    options_.initialBackoffSeconds = std::max(options_.initialBackoffSeconds, 0.0);
    options_.maxBackoffSeconds = std::max(options_.maxBackoffSeconds, options_.initialBackoffSeconds);
}

AnalyticsUploader::~AnalyticsUploader() {
    // The pending callback captures this, so it must not run after destruction.
    if (inFlight_) sender_.Cancel(inFlight_);
}

void AnalyticsUploader::Update(float dt) {
    clock_ += dt > 0 ? dt : 0;
    if (options_.endpoint.empty() || inFlight_ || clock_ < nextAttemptAt_) return;
    SendNextBatch();
}

void AnalyticsUploader::SendNextBatch() {
    auto batch = queue_.Oldest(options_.batchSize);
    if (!batch) {
        // A failed read sets no wait, so the next frame tries again.
        lastError_ = batch.Errors();
        return;
    }
    if (batch->empty()) return;
    // The events are stored as JSON objects already; the batch only wraps them.
    std::string body = "{\"events\":[";
    for (size_t i = 0; i < batch->size(); ++i) {
        if (i) body += ',';
        body += (*batch)[i].json;
    }
    body += "]}";
    const int64_t lastSequence = batch->back().sequence;
    ++attempts_;
    // The handle is stored after Send returns; an answer from inside Send would have its reset to
    // 0 overwritten and block further batches.
    inFlight_ = sender_.Send(options_.endpoint, std::move(body),
                             [this, lastSequence](const Status& answer) { OnAnswer(lastSequence, answer); });
}

void AnalyticsUploader::OnAnswer(int64_t lastSequence, const Status& answer) {
    inFlight_ = 0;
    // If the removal fails, the batch counts as failed although the endpoint took it, and it is
    // sent again.
    Status removed = answer ? queue_.RemoveThrough(lastSequence) : Status(answer.Forward());
    if (answer && removed) {
        ++acknowledged_;
        failures_ = 0;
        backoff_ = 0;
        lastError_.clear();
        nextAttemptAt_ = clock_;  // the next batch goes out on the next frame
        return;
    }
    lastError_ = removed.Errors();
    ++failures_;
    // With the defaults the waits are 2, 4, 8 and so on to 256, then 300 seconds.
    backoff_ = failures_ == 1 ? options_.initialBackoffSeconds : std::min(backoff_ * 2, options_.maxBackoffSeconds);
    nextAttemptAt_ = clock_ + backoff_;
}

}  // namespace platform::analytics
