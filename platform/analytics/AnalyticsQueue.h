#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/core/Result.h"

struct sqlite3;

namespace platform::analytics {

/// An event waiting in the queue: its place (increasing, never reused), its id and the JSON object sent.
struct QueuedEvent {
    int64_t sequence = 0;
    std::string id;
    std::string json;
};

/// Events waiting to be sent, kept in one SQLite file so that they survive restarts and crashes: every append
/// and removal is its own durable transaction. Bounded: appending to a full queue drops the oldest events first
/// and counts them (the count is kept in the file too). Use it from one thread.
class AnalyticsQueue {
public:
    static constexpr size_t kDefaultCapacity = 10'000;

    /// Opens or creates the queue at `path` (its folders too); ":memory:" keeps it for this run only. A file that
    /// is not a queue (or not a database) is left as it is and reported, naming the file.
    [[nodiscard]] static Result<std::unique_ptr<AnalyticsQueue>> Open(const std::filesystem::path& path,
                                                                      size_t capacity = kDefaultCapacity);
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    /// Stores `event` with a fresh id ("<session>-<sequence>", unique within this file) and returns that id.
    Result<std::string> Append(AnalyticsEvent event);
    /// Up to `limit` events, oldest first.
    [[nodiscard]] Result<std::vector<QueuedEvent>> Oldest(size_t limit) const;
    /// Removes every event up to and including `sequence` (a batch the endpoint acknowledged).
    Status RemoveThrough(int64_t sequence);

    [[nodiscard]] size_t Count() const;
    /// Events dropped so far to stay within the capacity, over the file's whole life.
    [[nodiscard]] int64_t DroppedCount() const;
    [[nodiscard]] size_t Capacity() const { return capacity_; }
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    AnalyticsQueue(sqlite3* db, std::filesystem::path path, size_t capacity);
    [[nodiscard]] Failure Error(const std::string& doing) const;

    sqlite3* db_;
    std::filesystem::path path_;
    size_t capacity_;
};

}  // namespace platform::analytics
