/*
 * Builds the start and finish events of one session, stamps them with the clock and appends them
 * to the queue.
 */
#include "platform/analytics/AnalyticsService.h"

#include "platform/analytics/AnalyticsQueue.h"

namespace platform::analytics {

// An empty clock is replaced by NowMs, since calling an empty std::function throws. The queue is
// held by reference and must outlive the service.
AnalyticsService::AnalyticsService(AnalyticsQueue& queue, std::string sessionId, Clock clock)
    : queue_(queue), sessionId_(std::move(sessionId)), clock_(clock ? std::move(clock) : Clock(NowMs)) {}

Status AnalyticsService::GameStarted(const std::string& levelName) {
    return Queue({"", kGameStarted, levelName, false, 0.0, clock_(), sessionId_, {}});
}

Status AnalyticsService::GameFinished(bool completed, float score, const std::string& levelName,
                                      const std::map<std::string, std::string>& properties) {
    return Queue(
        {"", kGameFinished, levelName, completed, static_cast<double>(score), clock_(), sessionId_, properties});
}

// The events arrive with an empty id because Append assigns it; callers learn only whether queuing
// worked.
Status AnalyticsService::Queue(AnalyticsEvent event) {
    auto id = queue_.Append(std::move(event));
    if (!id) return id.Forward();
    return {};
}

}  // namespace platform::analytics
