#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/core/Result.h"

namespace platform::analytics {

class AnalyticsQueue;

/// The analytics SDK the game reports to: each report becomes an event of this run's session in the durable
/// queue, from where an AnalyticsUploader sends it. Reporting never waits for the network.
class AnalyticsService {
public:
    static constexpr const char* kGameStarted = "game_started";
    static constexpr const char* kGameFinished = "game_finished";
    using Clock = std::function<int64_t()>;  ///< milliseconds since the Unix epoch

    explicit AnalyticsService(AnalyticsQueue& queue, std::string sessionId = MakeSessionId(), Clock clock = NowMs);

    /// A level started: not completed, score 0.
    Status GameStarted(const std::string& levelName);
    /// A level ended, won (`completed`) or lost, with its score and any extra properties.
    Status GameFinished(bool completed, float score, const std::string& levelName,
                        const std::map<std::string, std::string>& properties = {});

    [[nodiscard]] const std::string& SessionId() const { return sessionId_; }

private:
    Status Queue(AnalyticsEvent event);

    AnalyticsQueue& queue_;
    std::string sessionId_;
    Clock clock_;
};

}  // namespace platform::analytics
