/*
 * Reports game starts and results through the analytics service and checks the events that reach
 * its queue. An in-memory queue stands behind each service, and a fake clock makes the time stamps
 * predictable. A second test compares the session ids that services choose when none is given.
 */
#include "platform/analytics/AnalyticsService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsQueue.h"

using platform::analytics::AnalyticsQueue;
using platform::analytics::AnalyticsService;

namespace {

// SQLite's ":memory:" database belongs to its connection, so each queue starts empty and vanishes
// with it.
std::unique_ptr<AnalyticsQueue> MemoryQueue(size_t capacity = AnalyticsQueue::kDefaultCapacity) {
    auto opened = AnalyticsQueue::Open(":memory:", capacity);
    EXPECT_TRUE(opened.Ok());
    return opened ? std::move(*opened) : nullptr;
}

std::vector<nlohmann::json> Queued(const AnalyticsQueue& queue) {
    std::vector<nlohmann::json> out;
    auto events = queue.Oldest(100);
    EXPECT_TRUE(events.Ok());
    if (events)
        for (const auto& e : *events) out.push_back(nlohmann::json::parse(e.json));
    return out;
}

}  // namespace

TEST(AnalyticsServiceTest, EachReportBecomesOneEventOfTheSession) {
    auto queue = MemoryQueue();
    ASSERT_NE(queue, nullptr);
    int64_t now = 1'000;
    // The clock moves 5 before it answers, so the reports get 1005, 1010 and 1015. Those times
    // also prove that each report reads the clock exactly once.
    AnalyticsService sdk(*queue, "run-7", [&now] { return now += 5; });
    ASSERT_TRUE(sdk.GameStarted("Level0").Ok());
    ASSERT_TRUE(sdk.GameFinished(false, 250.0f, "Level0").Ok());
    ASSERT_TRUE(sdk.GameFinished(true, 12.5f, "Level-1", {{"mode", "free"}}).Ok());
    const auto events = Queued(*queue);
    ASSERT_EQ(events.size(), 3u);
    struct Expected {
        const char* name;
        const char* level;
        bool completed;
        double score;
        int64_t time;
    };
    const Expected expected[] = {
        {"game_started", "Level0", false, 0.0, 1'005},
        {"game_finished", "Level0", false, 250.0, 1'010},
        {"game_finished", "Level-1", true, 12.5, 1'015},
    };
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].at("id"), "run-7-" + std::to_string(i + 1));
        EXPECT_EQ(events[i].at("session"), "run-7");
        EXPECT_EQ(events[i].at("name"), expected[i].name);
        EXPECT_EQ(events[i].at("level"), expected[i].level);
        EXPECT_EQ(events[i].at("completed"), expected[i].completed);
        // Exact comparison works because 250 and 12.5 have exact float and double forms.
        EXPECT_EQ(events[i].at("score").get<double>(), expected[i].score);
        EXPECT_EQ(events[i].at("time").get<int64_t>(), expected[i].time);
    }
    EXPECT_FALSE(events[1].contains("properties")) << "no extra properties: none sent";
    EXPECT_EQ(events[2].at("properties").at("mode"), "free");
}

TEST(AnalyticsServiceTest, SessionsOfTwoRunsDiffer) {
    auto queue = MemoryQueue();
    ASSERT_NE(queue, nullptr);
    AnalyticsService first(*queue);
    // Lets a millisecond pass between the two constructions, so ids drawn from a millisecond clock
    // would differ.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    AnalyticsService second(*queue);
    EXPECT_FALSE(first.SessionId().empty());
    EXPECT_NE(first.SessionId(), second.SessionId());
}
