/*
 * Exercises the SQLite-backed event queue on real files: append, read oldest first, remove what
 * was acknowledged, and drop the oldest when full. Several tests close the queue and open the same
 * path again, since order, ids and the drop count have to survive a restart. Others hand it files
 * it must refuse, or text that is not valid UTF-8. Ids join the session and a running sequence
 * number, as in "s1-4", and the expectations build on that.
 */
#include "platform/analytics/AnalyticsQueue.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using platform::ErrorCode;
using platform::analytics::AnalyticsEvent;
using platform::analytics::AnalyticsQueue;

namespace {

/// A queue file of its own in a fresh temporary folder, removed afterwards.
class AnalyticsQueueTest : public ::testing::Test {
protected:
    // The process id and test name keep runs side by side out of each other's folder. The folder
    // is only cleared, not created, so opening the queue has to create it.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("racer-analytics-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        path = dir / "queue.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Returns null after recording the failure, so callers assert on the pointer before using it.
    std::unique_ptr<AnalyticsQueue> OpenQueue(size_t capacity = AnalyticsQueue::kDefaultCapacity) {
        auto opened = AnalyticsQueue::Open(path, capacity);
        EXPECT_TRUE(opened.Ok()) << platform::FormatDiagnostics(opened.Errors());
        return opened ? std::move(*opened) : nullptr;
    }
    // Every field follows from n, so an event read back can be checked by number: Event(3) is
    // Level3, not completed, with score 253.
    static AnalyticsEvent Event(int n) {
        return {"", "game_finished", "Level" + std::to_string(n), n % 2 == 0, 250.0 + n, 1'700'000'000'000 + n, "s1",
                {}};
    }

    fs::path dir;
    fs::path path;
};

}  // namespace

TEST_F(AnalyticsQueueTest, EventsComeBackOldestFirstWithFreshIdsAfterAReopen) {
    {
        // The inner scope destroys this queue, so the one opened below reads what reached the
        // file.
        auto queue = OpenQueue();
        ASSERT_NE(queue, nullptr);
        for (int n = 1; n <= 5; ++n) {
            auto id = queue->Append(Event(n));
            ASSERT_TRUE(id.Ok());
            EXPECT_EQ(*id, "s1-" + std::to_string(n));
        }
    }
    auto queue = OpenQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->Count(), 5u);
    auto events = queue->Oldest(10);
    ASSERT_TRUE(events.Ok());
    ASSERT_EQ(events->size(), 5u);
    for (int n = 1; n <= 5; ++n) {
        const auto& queued = (*events)[static_cast<size_t>(n - 1)];
        EXPECT_EQ(queued.id, "s1-" + std::to_string(n));
        const auto j = nlohmann::json::parse(queued.json);
        EXPECT_EQ(j.at("id"), queued.id);
        EXPECT_EQ(j.at("name"), "game_finished");
        EXPECT_EQ(j.at("level"), "Level" + std::to_string(n));
        EXPECT_EQ(j.at("completed"), n % 2 == 0);
        EXPECT_EQ(j.at("score").get<double>(), 250.0 + n);
        EXPECT_EQ(j.at("time").get<int64_t>(), 1'700'000'000'000 + n);
        EXPECT_EQ(j.at("session"), "s1");
    }
    EXPECT_EQ(queue->Oldest(2)->size(), 2u);
}

TEST_F(AnalyticsQueueTest, OnlyAcknowledgedEventsLeaveAndSequencesAreNeverReused) {
    auto queue = OpenQueue();
    ASSERT_NE(queue, nullptr);
    for (int n = 1; n <= 5; ++n) ASSERT_TRUE(queue->Append(Event(n)).Ok());
    // Removal includes the given sequence: going through the third event leaves numbers 4 and 5.
    const auto first = queue->Oldest(3);
    ASSERT_TRUE(first.Ok());
    ASSERT_TRUE(queue->RemoveThrough(first->back().sequence).Ok());
    auto rest = queue->Oldest(10);
    ASSERT_EQ(rest->size(), 2u);
    EXPECT_EQ(rest->front().id, "s1-4");
    ASSERT_TRUE(queue->RemoveThrough(rest->back().sequence).Ok());
    EXPECT_EQ(queue->Count(), 0u);
    // Closed explicitly first; the assignment alone would open the file a second time before the
    // old queue was destroyed.
    queue.reset();
    queue = OpenQueue();
    ASSERT_NE(queue, nullptr);
    // No row is left to count from, so the last used sequence has to be remembered in the file
    // itself. Starting over would give "s1-1" again and repeat an id already handed out.
    EXPECT_EQ(*queue->Append(Event(6)), "s1-6") << "an emptied queue still hands out new ids";
}

TEST_F(AnalyticsQueueTest, AFullQueueDropsTheOldestAndCountsThemAcrossRestarts) {
    struct Case {
        size_t capacity;
        int appended;
    };
    // Below, at and above capacity, plus the smallest queue. With capacity 5 and 8 appended, 5 are
    // kept, 3 are dropped and the oldest left is "s1-4".
    for (const Case& c : {Case{5, 3}, Case{5, 5}, Case{5, 8}, Case{1, 4}}) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << " appended " << c.appended);
        // Every case needs a new file, because the sequence and the drop count would otherwise
        // continue from the previous one.
        fs::remove_all(dir);
        {
            auto queue = OpenQueue(c.capacity);
            ASSERT_NE(queue, nullptr);
            for (int n = 1; n <= c.appended; ++n) ASSERT_TRUE(queue->Append(Event(n)).Ok());
        }
        auto queue = OpenQueue(c.capacity);
        ASSERT_NE(queue, nullptr);
        const int kept = std::min(c.appended, static_cast<int>(c.capacity));
        EXPECT_EQ(queue->Count(), static_cast<size_t>(kept));
        EXPECT_EQ(queue->DroppedCount(), c.appended - kept);
        auto events = queue->Oldest(100);
        ASSERT_EQ(events->size(), static_cast<size_t>(kept));
        EXPECT_EQ(events->front().id, "s1-" + std::to_string(c.appended - kept + 1)) << "the newest are kept";
        EXPECT_EQ(events->back().id, "s1-" + std::to_string(c.appended));
    }
}

TEST_F(AnalyticsQueueTest, AFileThatIsNotAQueueIsReportedAndLeftAsItIs) {
    // Neither ofstream nor sqlite3_open creates missing folders, so the folder has to exist before
    // the cases write their files.
    fs::create_directories(dir);
    struct Case {
        std::string name;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [this] { std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a'); }},
        {"someone else's table",
         [this] {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE analytics_events (x INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"another store's database",
         [this] {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the SQLite cases would open the previous case's file instead of making
        // their own.
        fs::remove(path);
        c.make();
        // Compared again after the refusal: Open must not grow, shrink or recreate a file it
        // rejects.
        const auto before = fs::file_size(path);
        auto opened = AnalyticsQueue::Open(path);
        ASSERT_FALSE(opened.Ok());
        EXPECT_EQ(opened.Code(), ErrorCode::Malformed) << opened.Errors().front().ToString();
        EXPECT_EQ(opened.Errors().front().where, path.string());
        EXPECT_EQ(fs::file_size(path), before);
    }
}

TEST_F(AnalyticsQueueTest, TextThatIsNotUtf8StillMakesValidJson) {
    auto queue = OpenQueue();
    ASSERT_NE(queue, nullptr);
    AnalyticsEvent e = Event(1);
    // The explicit length 9 covers "Level", two bytes that never occur in UTF-8, a quote and a
    // newline. The last two must be escaped in JSON.
    e.level = std::string("Level\xff\xfe\"\n", 9);
    ASSERT_TRUE(queue->Append(e).Ok());
    const auto j = nlohmann::json::parse(queue->Oldest(1)->front().json);
    // Only the prefix is checked, which leaves open how the invalid bytes are replaced.
    EXPECT_TRUE(j.at("level").get<std::string>().starts_with("Level"));
}
