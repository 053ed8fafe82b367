/*
 * Keeps events as rows of a SQLite table, ordered by a growing sequence number, with a running
 * count of dropped events in a second table. Open inspects the file before it writes to it and
 * hands out a queue only once the tables are in place. Append and RemoveThrough do their changes
 * inside InTransaction, so a failure part-way leaves the rows as they were. The sequence ties
 * reading to removal: a caller takes a batch from Oldest and later passes the batch's last
 * sequence to RemoveThrough.
 */
#include "platform/analytics/AnalyticsQueue.h"

#include <sqlite3.h>

#include <functional>
#include <system_error>

namespace platform::analytics {

namespace {

// How long SQLite keeps retrying a locked database before a call fails with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 2000;

// Runs on every open, so each statement must leave existing data alone; OR IGNORE keeps the
// dropped count already in the file. AUTOINCREMENT stops SQLite from reusing the numbers of
// deleted rows, which the ids built from them depend on.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS analytics_events ("
    "  sequence INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  id TEXT UNIQUE,"
    "  json TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS analytics_meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "INSERT OR IGNORE INTO analytics_meta (key, value) VALUES ('dropped', 0);";

/// A prepared statement finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { code_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    // Finalising a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    [[nodiscard]] bool Ok() const { return code_ == SQLITE_OK && statement_; }
    sqlite3_stmt* operator*() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
    int code_ = SQLITE_ERROR;
};

// A NULL column becomes an empty string. The text is fetched before its byte count, because the
// fetch may convert the value and change its length.
std::string Text(sqlite3_stmt* row, int column) {
    const auto* text = sqlite3_column_text(row, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(row, column)))
                : std::string();
}

// Returns -1 when the query fails or has no row; the values read through it are counts, so -1
// cannot be a real result.
int64_t SingleInteger(sqlite3* db, const char* sql) {
    Statement s(db, sql);
    if (!s.Ok() || sqlite3_step(*s) != SQLITE_ROW) return -1;
    return sqlite3_column_int64(*s, 0);
}

/// Runs `work` inside one immediate transaction; rolls back unless it returns SQLITE_OK.
int InTransaction(sqlite3* db, const std::function<int()>& work) {
    // IMMEDIATE takes the write lock at the start, so no other connection can change the rows
    // between Append's count and its insert.
    int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return code;
    code = work();
    // The result of COMMIT replaces that of the work, so a commit that fails is rolled back and
    // reported as well.
    if (code == SQLITE_OK || code == SQLITE_DONE) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return code;
}

}  // namespace

Result<std::unique_ptr<AnalyticsQueue>> AnalyticsQueue::Open(const std::filesystem::path& path, size_t capacity) {
    const std::string where = path.string();
    const bool inMemory = where == ":memory:";
    if (!inMemory && path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return Fail(ErrorCode::IoFailed, where, "cannot create its folder: " + ec.message());
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(where.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it holds the message and
        // still has to be closed. It is null when not even the handle could be allocated.
        std::string why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
        sqlite3_close(raw);
        return Fail(ErrorCode::Unreadable, where, "cannot open the analytics queue: " + why);
    }
    // From here the queue owns the handle, so every early return below closes it. A capacity of 0
    // becomes 1, which leaves room for the event being appended.
    std::unique_ptr<AnalyticsQueue> queue(new AnalyticsQueue(raw, path, capacity == 0 ? 1 : capacity));
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Look before writing anything: a file that is someone else's must come out of this unchanged.
    const int64_t tables = SingleInteger(raw, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'");
    // Opening does not read the file's contents; this first query does, so a file that is not a
    // database fails here.
    if (tables < 0) return Fail(ErrorCode::Malformed, where, std::string("not a database: ") + sqlite3_errmsg(raw));
    const int64_t ours =
        SingleInteger(raw, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'analytics_events'");
    // A new or empty database has no tables and passes; one that has tables, but not this one, is
    // refused.
    if (tables > 0 && ours == 0)
        return Fail(ErrorCode::Malformed, where, "a database without an analytics queue in it");
    if (ours > 0) {
        // Preparing is enough to check the columns, since an unknown name fails there; no row is
        // read.
        Statement probe(raw, "SELECT sequence, id, json FROM analytics_events LIMIT 0");
        if (!probe.Ok()) return Fail(ErrorCode::Malformed, where, "the analytics_events table has other columns");
    }
    int code = SQLITE_OK;
    if (!inMemory) {
        code = sqlite3_exec(raw, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        // FULL: an event acknowledged by the queue must survive a crash or power loss right after.
        if (code == SQLITE_OK) code = sqlite3_exec(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK) code = sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return Fail(ErrorCode::Unreadable, where,
                    std::string("cannot set up the analytics queue: ") + sqlite3_errmsg(raw));
    return queue;
}

AnalyticsQueue::AnalyticsQueue(sqlite3* db, std::filesystem::path path, size_t capacity)
    : db_(db), path_(std::move(path)), capacity_(capacity) {}

AnalyticsQueue::~AnalyticsQueue() { sqlite3_close(db_); }

Failure AnalyticsQueue::Error(const std::string& doing) const {
    return Fail(ErrorCode::IoFailed, path_.string(), doing + ": " + sqlite3_errmsg(db_));
}

Result<std::string> AnalyticsQueue::Append(AnalyticsEvent event) {
    std::string id;
    const int code = InTransaction(db_, [&]() -> int {
        // Make room first: the oldest events go, and the count of dropped ones grows by as many.
        const int64_t count = SingleInteger(db_, "SELECT COUNT(*) FROM analytics_events");
        if (count < 0) return SQLITE_ERROR;
        // With capacity 3 and 3 rows, excess is 1. With 5 rows, as after reopening with a smaller
        // capacity, it is 3: two rows stay and the new one makes three. Zero or less drops
        // nothing.
        const int64_t excess = count + 1 - static_cast<int64_t>(capacity_);
        if (excess > 0) {
            Statement drop(db_,
                           "DELETE FROM analytics_events WHERE sequence IN "
                           "(SELECT sequence FROM analytics_events ORDER BY sequence LIMIT ?)");
            Statement tally(db_, "UPDATE analytics_meta SET value = value + ? WHERE key = 'dropped'");
            if (!drop.Ok() || !tally.Ok()) return SQLITE_ERROR;
            sqlite3_bind_int64(*drop, 1, excess);
            sqlite3_bind_int64(*tally, 1, excess);
            if (sqlite3_step(*drop) != SQLITE_DONE || sqlite3_step(*tally) != SQLITE_DONE) return SQLITE_ERROR;
        }
        // The id contains the sequence, which is known only after the insert, so a placeholder row
        // goes in first and is filled below. The transaction keeps the unfinished row from being
        // seen by other connections.
        Statement insert(db_, "INSERT INTO analytics_events (json) VALUES ('')");
        if (!insert.Ok() || sqlite3_step(*insert) != SQLITE_DONE) return SQLITE_ERROR;
        const int64_t sequence = sqlite3_last_insert_rowid(db_);
        // Session "a1-2f" and sequence 7 give "a1-2f-7"; without a session the id is "event-7". It
        // must be set before EventToJson, which writes it into the JSON.
        event.id = (event.sessionId.empty() ? std::string("event") : event.sessionId) + "-" + std::to_string(sequence);
        const std::string json = EventToJson(event);
        Statement fill(db_, "UPDATE analytics_events SET id = ?, json = ? WHERE sequence = ?");
        if (!fill.Ok()) return SQLITE_ERROR;
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
        sqlite3_bind_text(*fill, 1, event.id.c_str(), static_cast<int>(event.id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(*fill, 2, json.c_str(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(*fill, 3, sequence);
        if (sqlite3_step(*fill) != SQLITE_DONE) return SQLITE_ERROR;
        id = event.id;
        return SQLITE_OK;
    });
    if (code != SQLITE_OK) return Error("cannot queue the event");
    return id;
}

Result<std::vector<QueuedEvent>> AnalyticsQueue::Oldest(size_t limit) const {
    Statement select(db_, "SELECT sequence, id, json FROM analytics_events ORDER BY sequence LIMIT ?");
    if (!select.Ok()) return Error("cannot read the queue");
    sqlite3_bind_int64(*select, 1, static_cast<int64_t>(limit));
    std::vector<QueuedEvent> events;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(*select)) == SQLITE_ROW)
        events.push_back({sqlite3_column_int64(*select, 0), Text(*select, 1), Text(*select, 2)});
    // The loop also ends on an error; the rows read until then are discarded, not returned as a
    // short batch.
    if (code != SQLITE_DONE) return Error("cannot read the queue");
    return events;
}

Status AnalyticsQueue::RemoveThrough(int64_t sequence) {
    const int code = InTransaction(db_, [&]() -> int {
        // Events appended while a batch was in flight have higher sequences and stay: after
        // sending 4 to 6, removing through 6 keeps 7. Rows already dropped for capacity are simply
        // not found.
        Statement remove(db_, "DELETE FROM analytics_events WHERE sequence <= ?");
        if (!remove.Ok()) return SQLITE_ERROR;
        sqlite3_bind_int64(*remove, 1, sequence);
        return sqlite3_step(*remove) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    });
    if (code != SQLITE_OK) return Error("cannot remove sent events");
    return {};
}

size_t AnalyticsQueue::Count() const {
    const int64_t n = SingleInteger(db_, "SELECT COUNT(*) FROM analytics_events");
    // A failed read also gives 0, so 0 does not prove that the queue is empty.
    return n < 0 ? 0 : static_cast<size_t>(n);
}

int64_t AnalyticsQueue::DroppedCount() const {
    const int64_t n = SingleInteger(db_, "SELECT value FROM analytics_meta WHERE key = 'dropped'");
    return n < 0 ? 0 : n;
}

}  // namespace platform::analytics
