#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace platform::analytics {

/// One report as the analytics endpoint receives it. The queue assigns `id` when the event is appended.
struct AnalyticsEvent {
    std::string id;
    std::string name;   ///< the report's kind, e.g. "game_started", "game_finished"
    std::string level;  ///< e.g. "Level3"
    bool completed = false;
    double score = 0;
    int64_t timeMs = 0;                             ///< milliseconds since the Unix epoch, UTC
    std::string sessionId;                          ///< the same for every event of one run of the game
    std::map<std::string, std::string> properties;  ///< extra, by name; sent only when there are any
};

/// The event as one JSON object: {"id","name","level","completed","score","time","session"} and, when it has
/// any, "properties" as an object of strings.
[[nodiscard]] std::string EventToJson(const AnalyticsEvent& event);

/// An identifier for this run: the start time in microseconds and the process id, in hexadecimal. Uses no random
/// numbers, so the world's generator (and every race) stays as it is.
[[nodiscard]] std::string MakeSessionId();

/// Milliseconds since the Unix epoch now.
[[nodiscard]] int64_t NowMs();

}  // namespace platform::analytics
