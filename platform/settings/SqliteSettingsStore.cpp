#include "platform/settings/SqliteSettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <limits>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/log/Logger.h"
#include "platform/settings/MemorySettingsStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Rows = std::map<std::string, int64_t, std::less<>>;

// Another process (a second game window, a backup tool) may hold the file for a moment.
constexpr int kBusyTimeoutMs = 2000;
// SQLite keeps these files beside the database under the same name; they belong to its content and
// have to move with it.
constexpr std::array<const char*, 3> kCompanionSuffixes{"-wal", "-shm", "-journal"};
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kSelectValue = "SELECT value FROM settings WHERE key = ?1";
// The conflict clause relies on key being the primary key. Parameter 1 is the key, as BindKey
// expects, and parameter 2 the value.
constexpr const char* kUpsertValue =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteValue = "DELETE FROM settings WHERE key = ?1";
// What the column query in Inspect yields for a table made by kCreateTable, so the two must change
// together. NOT NULL is not part of the comparison.
const std::vector<std::string> kExpectedColumns{"key TEXT PRIMARY KEY", "value INTEGER"};

std::string QuotedPath(const fs::path& path) { return "'" + path.string() + "'"; }
std::string QuotedKey(std::string_view key) { return "'" + std::string(key) + "'"; }

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Reasons from SQLite may span lines (the integrity check does), but the log gets one line per problem.
std::string OneLine(std::string text) {
    std::string flat;
    for (const char c : text) {
        const bool isSpace = static_cast<unsigned char>(c) < 0x20 || c == ' ';
        if (!isSpace) flat += c;
        else if (!flat.empty() && flat.back() != ' ') flat += ' ';
    }
    if (!flat.empty() && flat.back() == ' ') flat.pop_back();
    return flat;
}

std::string ReasonOf(sqlite3* db, int code) {
    // The connection's message describes its latest failure, so it is used only if that still
    // matches `code`. The low byte is the primary code: 266, a read error, reduces to 10,
    // SQLITE_IOERR.
    if (db != nullptr && (sqlite3_errcode(db) & 0xff) == (code & 0xff)) return sqlite3_errmsg(db);
    return sqlite3_errstr(code);
}

// A file that someone else holds, that could not be allocated for, or that this process may not write is not
// damaged, so it is never moved aside.
bool IsTransient(int code) {
    code &= 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM || code == SQLITE_READONLY ||
           code == SQLITE_CANTOPEN || code == SQLITE_PERM || code == SQLITE_AUTH;
}

// Closes a connection that only looked at a file without checkpointing, so looking never writes to it.
struct LookCloser {
    void operator()(sqlite3* db) const {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
    }
};
using LookConnection = std::unique_ptr<sqlite3, LookCloser>;

// Resets a reused statement on every way out, so it never keeps a read transaction open.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        // Also drops the pointer to the caller's key text, which BindKey binds without copying.
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

int BindKey(sqlite3_stmt* statement, std::string_view key) {
    // A default-constructed view has no data pointer, which SQLite would bind as NULL instead of "".
    const char* text = key.data() != nullptr ? key.data() : "";
    // SQLITE_STATIC means SQLite makes no copy: the key must stay alive until the statement has
    // been stepped and its bindings cleared.
    return sqlite3_bind_text64(statement, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The explicit length keeps embedded zero bytes, and asking for it after the text gives the
    // length of the UTF-8 form. NULL becomes an empty string.
    return text == nullptr ? std::string()
                           : std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Runs one statement to its end, handing each row to `onRow`; returns SQLITE_OK or the failing code.
template <typename OnRow>
int EachRow(sqlite3* db, const char* sql, OnRow&& onRow) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    // Finalizes on every way out, also when `onRow` throws; finalizing null after a failed prepare
    // does nothing.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) onRow(raw);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// The difference decides the file's fate in Open: NotWritable leaves it in place, Unusable lets it
// be moved aside.
enum class FileState { Usable, NotWritable, Unusable };

// The verdict on a file together with the connection that reached it, so Open can hand a good
// connection on to Adopt instead of opening the file again.
struct Inspection {
    FileState state = FileState::Usable;
    std::string reason;
    bool rowsReadable = true;  // false when the settings table is missing or laid out differently
    LookConnection db;

    // Leaves rowsReadable true, so Open still tries to rescue rows after a failure halfway through
    // the inspection.
    Inspection&& Fail(int code) && {
        state = IsTransient(code) ? FileState::NotWritable : FileState::Unusable;
        reason = ReasonOf(db.get(), code);
        return std::move(*this);
    }
    Inspection&& Unusable(std::string why, bool readable) && {
        state = FileState::Unusable;
        reason = std::move(why);
        rowsReadable = readable;
        return std::move(*this);
    }
};

// Opens an existing file and decides whether it can serve as the store as it is.
Inspection Inspect(const fs::path& path) {
    Inspection result;
    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_CREATE, a file that vanished since the existence check is an error and
    // not a new empty database.
    int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite usually hands out a handle even when opening fails, so it is owned before the code is
    // checked; Fail also reads its message.
    result.db.reset(raw);
    if (code != SQLITE_OK) return std::move(result).Fail(code);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    int objects = 0;
    bool hasTable = false;
    // Reading the schema is the first access to the file's pages, so a non-database fails here.
    code = EachRow(raw, "SELECT type = 'table' AND name = 'settings' FROM sqlite_master", [&](sqlite3_stmt* row) {
        ++objects;
        hasTable = hasTable || sqlite3_column_int(row, 0) != 0;
    });
    if (code != SQLITE_OK) return std::move(result).Fail(code);
    // A database with no objects at all, such as a zero-byte file, passes as usable, and Adopt
    // creates the table in it.
    if (!hasTable && objects > 0) return std::move(result).Unusable("it holds other data but no settings table", false);

    if (hasTable) {
        std::vector<std::string> columns;
        code = EachRow(raw,
                       "SELECT lower(name) || ' ' || upper(type) || CASE WHEN pk THEN ' PRIMARY KEY' ELSE '' END "
                       "FROM pragma_table_info('settings') ORDER BY cid",
                       [&](sqlite3_stmt* row) { columns.push_back(ColumnText(row, 0)); });
        if (code != SQLITE_OK) return std::move(result).Fail(code);
        // The query sorts by cid, so the order of the columns counts as well as their names and
        // types.
        if (columns != kExpectedColumns) {
            std::string found;
            for (const auto& column : columns) found += (found.empty() ? "" : ", ") + column;
            return std::move(result).Unusable(
                "its settings table has the columns (" + found + ") instead of (key TEXT PRIMARY KEY, value INTEGER)",
                false);
        }
        std::string verdict;
        // The argument stops the check at the first problem; an intact database yields the single
        // row "ok".
        code = EachRow(raw, "PRAGMA quick_check(1)", [&](sqlite3_stmt* row) { verdict = ColumnText(row, 0); });
        if (code != SQLITE_OK) return std::move(result).Fail(code);
        if (verdict != "ok") return std::move(result).Unusable("the integrity check failed: " + verdict, true);
    }
    // SQLite may open a write-protected file read-only although writing was asked for, so success
    // above does not prove that it can be written.
    if (sqlite3_db_readonly(raw, "main") == 1) {
        result.state = FileState::NotWritable;
        result.reason = "the file is read-only";
    }
    return result;
}

// A row is whole and valid when its key is text and its value an integer that GetInt can return; a torn page can
// yield rows of NULLs or stray bytes, which would otherwise come back as settings nobody wrote.
bool IsWholeRow(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER) return false;
    const int64_t value = sqlite3_column_int64(row, 1);
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// A settings file is small; a larger one is not read into memory to be salvaged.
constexpr std::uintmax_t kMaxSalvageBytes = 64u * 1024u * 1024u;

// The bytes of a file that ends inside a page, cut to its whole pages and marked as not in WAL mode; nothing when
// the file ends on a page boundary. SQLite reads the missing part of a cut page as zeros, which turns the rows
// stored there into torn keys with value 0, so such a page must not be read at all.
std::optional<std::string> WholePagesOfCutFile(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error || size < 100 || size > kMaxSalvageBytes) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    const unsigned stored = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    const size_t pageSize = stored == 1 ? 65536 : stored;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || bytes.size() % pageSize == 0) return std::nullopt;
    bytes.resize(bytes.size() / pageSize * pageSize);
    if (bytes.size() >= 20) bytes[18] = bytes[19] = 1;
    return bytes;
}

// A connection to an in-memory copy of `bytes`; null when SQLite refuses it.
LookConnection OpenCopy(const std::string& bytes) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return nullptr;
    }
    LookConnection db(raw);
    if (bytes.empty()) return db;
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, bytes.data(), bytes.size());
    const int code = sqlite3_deserialize(raw, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                                         static_cast<sqlite3_int64>(bytes.size()), SQLITE_DESERIALIZE_FREEONCLOSE);
    return code == SQLITE_OK ? std::move(db) : nullptr;
}

// Reads every whole row it can reach from both ends of the table, so one damaged page does not hide the rows after
// it. A row seen from both ends with different contents is not trusted.
Rows ReadWhatCanBeRead(const fs::path& path) {
    Rows rows;
    LookConnection db;
    if (const std::optional<std::string> wholePages = WholePagesOfCutFile(path)) {
        db = OpenCopy(*wholePages);
    } else {
        sqlite3* raw = nullptr;
        const int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        db.reset(raw);
        if (code != SQLITE_OK) return rows;
    }
    if (!db) return rows;
    sqlite3* raw = db.get();
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // writable_schema lets SQLite read a file shorter than its header claims instead of refusing all of it.
    sqlite3_exec(raw, "PRAGMA query_only = ON; PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    std::map<int64_t, std::pair<std::string, int64_t>> byRowid;
    std::set<int64_t> disputed;
    for (const char* sql : {"SELECT key, value, rowid FROM settings ORDER BY rowid",
                            "SELECT key, value, rowid FROM settings ORDER BY rowid DESC"}) {
        EachRow(raw, sql, [&](sqlite3_stmt* row) {
            if (!IsWholeRow(row)) return;
            std::string key = ColumnText(row, 0);
            const auto [seen, added] =
                byRowid.try_emplace(sqlite3_column_int64(row, 2), std::move(key), sqlite3_column_int64(row, 1));
            if (!added &&
                (seen->second.first != ColumnText(row, 0) || seen->second.second != sqlite3_column_int64(row, 1)))
                disputed.insert(seen->first);
        });
    }
    for (auto& [rowid, row] : byRowid)
        if (disputed.count(rowid) == 0) rows.emplace(std::move(row.first), row.second);
    return rows;
}

// Reads the rows of a file that may not be written to, without creating or changing anything beside it.
std::optional<Rows> ReadWithoutWriting(const fs::path& path) {
    for (const std::string& uri : {"file:" + path.string() + "?mode=ro", "file:" + path.string() + "?immutable=1"}) {
        sqlite3* raw = nullptr;
        const int code = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        const LookConnection db(raw);
        if (code != SQLITE_OK) continue;
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        Rows rows;
        const int read = EachRow(raw, "SELECT key, value FROM settings", [&](sqlite3_stmt* row) {
            if (IsWholeRow(row)) rows.emplace(ColumnText(row, 0), sqlite3_column_int64(row, 1));
        });
        if (read == SQLITE_OK) return rows;
    }
    return std::nullopt;
}

// The stamp is only exact to the second, so two moves can get the same one; MoveAside then adds a
// number.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A name that cannot even be checked counts as taken, so nothing is ever renamed over.
bool IsTaken(const fs::path& path) {
    const auto isPresent = [](const fs::path& candidate) {
        // symlink_status does not follow links, so a dangling link also counts as present. On an
        // error the type is not not_found, which makes the name taken.
        std::error_code error;
        return fs::symlink_status(candidate, error).type() != fs::file_type::not_found;
    };
    if (isPresent(path)) return true;
    // A stray journal beside a free name would be treated as part of the database moved there.
    for (const char* suffix : kCompanionSuffixes)
        if (isPresent(WithSuffix(path, suffix))) return true;
    return false;
}

// A free name beside `path`: "<name><tag><UTC time>", with "-2", "-3", ... when taken; nothing is ever renamed over.
Result<fs::path> FreeNameBeside(const fs::path& path, std::string_view tag) {
    const std::string name = path.filename().string() + std::string(tag) + UtcStamp();
    fs::path target = path.parent_path() / name;
    for (int attempt = 2; IsTaken(target); ++attempt) {
        if (attempt > 1000) return Fail(ErrorCode::IoFailed, path.string(), "no free name beside it");
        target = path.parent_path() / (name + "-" + std::to_string(attempt));
    }
    return target;
}

// Makes renames and removals in the folder durable, not only the files' contents.
void SyncFolder(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return;
    ::fsync(handle);
    ::close(handle);
}

// Renames the file with its journal files, so the moved copy still opens as the same database.
Result<fs::path> MoveAside(const fs::path& path) {
    Result<fs::path> free = FreeNameBeside(path, ".corrupt-");
    if (!free) return free.Forward();
    const fs::path target = *free;
    std::error_code error;
    fs::rename(path, target, error);
    if (error) return Fail(ErrorCode::IoFailed, path.string(), "could not be moved aside (" + error.message() + ")");
    std::vector<const char*> moved;
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(path, suffix);
        if (fs::symlink_status(companion, error).type() == fs::file_type::not_found) continue;
        fs::rename(companion, WithSuffix(target, suffix), error);
        if (!error) {
            moved.push_back(suffix);
            continue;
        }
        // A journal left behind would be replayed into the fresh file, so everything goes back instead.
        const std::string why = "could not move " + QuotedPath(companion) + " aside (" + error.message() + ")";
        for (const char* back : moved) fs::rename(WithSuffix(target, back), WithSuffix(path, back), error);
        fs::rename(target, path, error);
        return Fail(ErrorCode::IoFailed, path.string(), why);
    }
    SyncFolder(path);
    return target;
}

// Journal files of `path` that lie there without it (a kill while it was being moved aside) would be replayed into
// the file put in its place, so they go aside under names of their own.
Status MoveStrayCompanionsAside(const fs::path& path) {
    std::error_code error;
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(path, suffix);
        if (fs::symlink_status(companion, error).type() == fs::file_type::not_found) continue;
        Result<fs::path> target = FreeNameBeside(companion, ".stray-");
        if (!target) return target.Forward();
        fs::rename(companion, *target, error);
        if (error)
            return Fail(ErrorCode::IoFailed, companion.string(), "could not be moved aside (" + error.message() + ")");
    }
    return {};
}

// Removes a file and its journal files; absent ones are fine.
Status RemoveWithCompanions(const fs::path& path) {
    std::error_code error;
    for (const fs::path& file :
         {path, WithSuffix(path, "-wal"), WithSuffix(path, "-shm"), WithSuffix(path, "-journal")}) {
        fs::remove(file, error);
        if (error) return Fail(ErrorCode::IoFailed, file.string(), "could not be removed (" + error.message() + ")");
    }
    return {};
}

// Writes `rows` to a new file at `target` in rollback-journal mode, so that once it is closed it is one durable file
// with no journal beside it, which can be renamed into place whole.
Status WriteStandaloneFile(const fs::path& target, const Rows& rows) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    if (code == SQLITE_OK)
        code = sqlite3_exec(raw, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; BEGIN IMMEDIATE", nullptr,
                            nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    if (code == SQLITE_OK) code = sqlite3_prepare_v2(raw, kUpsertValue, -1, &insert, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(insert, &sqlite3_finalize);
    for (auto row = rows.begin(); code == SQLITE_OK && row != rows.end(); ++row) {
        StatementUse use(insert);
        code = BindKey(insert, row->first);
        if (code == SQLITE_OK) code = sqlite3_bind_int64(insert, 2, row->second);
        if (code == SQLITE_OK) code = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(raw);
    }
    if (code == SQLITE_OK) code = sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return {};
    return Fail(ErrorCode::IoFailed, target.string(), "could not be written (" + ReasonOf(raw, code) + ")");
}

fs::path BuildingPath(const fs::path& path) { return WithSuffix(path, ".recovering"); }
fs::path RecoveredPath(const fs::path& path) { return WithSuffix(path, ".recovered"); }

// Puts the recovered file in place of `path`; the damaged file, if still there, goes aside first. Returns where it
// went (empty when it had already gone).
Result<fs::path> InstallRecovered(const fs::path& path) {
    fs::path movedTo;
    std::error_code error;
    if (fs::symlink_status(path, error).type() != fs::file_type::not_found) {
        Result<fs::path> moved = MoveAside(path);
        if (!moved) return moved.Forward();
        movedTo = *moved;
    }
    if (Status stray = MoveStrayCompanionsAside(path); !stray) return stray.Forward();
    fs::rename(RecoveredPath(path), path, error);
    if (error)
        return Fail(ErrorCode::IoFailed, RecoveredPath(path).string(),
                    "could not be renamed to " + QuotedPath(path) + " (" + error.message() + ")");
    SyncFolder(path);
    return movedTo;
}

// Recovery goes in steps that each leave a state a later start can finish: the salvaged rows go into
// "<name>.recovering", which becomes "<name>.recovered" once complete and durable; only then does the damaged file
// go aside and the recovered one take its name. A start finds either the damaged file still in place (a
// ".recovering" file is thrown away and recovery starts over) or a complete ".recovered" file to put in place.
Result<fs::path> Recover(const fs::path& path, const Rows& rows) {
    const fs::path building = BuildingPath(path);
    if (Status cleared = RemoveWithCompanions(building); !cleared) return cleared.Forward();
    if (Status written = WriteStandaloneFile(building, rows); !written) return written.Forward();
    std::error_code error;
    fs::rename(building, RecoveredPath(path), error);
    if (error)
        return Fail(ErrorCode::IoFailed, building.string(),
                    "could not be renamed to " + QuotedPath(RecoveredPath(path)) + " (" + error.message() + ")");
    SyncFolder(path);
    return InstallRecovered(path);
}

// Held while a recovery runs, so that a second process opening the same store waits for it and then looks again
// instead of recovering the same file or throwing away the copy being built. "<name>.lock" stays beside the file.
class RecoveryLock {
public:
    explicit RecoveryLock(const fs::path& path)
        : handle_(::open(WithSuffix(path, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (handle_ >= 0) ::flock(handle_, LOCK_EX);
    }
    ~RecoveryLock() {
        if (handle_ >= 0) ::close(handle_);
    }
    RecoveryLock(const RecoveryLock&) = delete;
    RecoveryLock& operator=(const RecoveryLock&) = delete;

private:
    int handle_;
};

bool FolderIsWritable(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    return ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace

void SqliteSettingsStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close(db); }
void SqliteSettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteSettingsStore::SqliteSettingsStore(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}

SqliteSettingsStore::~SqliteSettingsStore() = default;

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Adopt(sqlite3* db, const std::filesystem::path& path,
                                                                std::string& reason) {
    // The store owns the connection from here on, so each failing return below also closes it and
    // finalizes what was prepared.
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(db, path));
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::string mode;
    int code = EachRow(db, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* row) { mode = ColumnText(row, 0); });
    if (code == SQLITE_OK && mode != "wal") {
        reason = "write-ahead logging is unavailable (journal mode '" + mode + "')";
        return nullptr;
    }
    // FULL: with WAL, NORMAL may lose the last commits on power loss; writes are rare, so one fsync each is cheap.
    if (code == SQLITE_OK) code = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    // Does nothing when the table is there, and completes a new or empty file otherwise. It must
    // run before the statements are prepared, since preparing them needs the table.
    if (code == SQLITE_OK) code = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    const std::pair<const char*, Statement*> statements[] = {
        {kSelectValue, &store->select_}, {kUpsertValue, &store->upsert_}, {kDeleteValue, &store->remove_}};
    for (const auto& [sql, slot] : statements) {
        // Stops at the first failure and keeps its code for the reason below.
        if (code != SQLITE_OK) break;
        sqlite3_stmt* prepared = nullptr;
        code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        slot->reset(prepared);
    }
    if (code != SQLITE_OK) {
        // The text is copied while the connection is still open; returning destroys the store and
        // closes it.
        reason = ReasonOf(db, code);
        return nullptr;
    }
    return store;
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::Open(const std::filesystem::path& path) {
    return OpenWith(path, nullptr);
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::OpenWith(const std::filesystem::path& path, const void* lock) {
    const std::string subject = "Settings file " + QuotedPath(path);
    const auto openFile = [&path](std::string& reason) -> std::unique_ptr<SqliteSettingsStore> {
        sqlite3* raw = nullptr;
        const int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code == SQLITE_OK) return Adopt(raw, path, reason);
        reason = ReasonOf(raw, code);
        sqlite3_close(raw);
        return nullptr;
    };
    const auto inMemory = [](Diagnostics problems, const Rows& rows, std::string line) {
        auto store = std::make_unique<MemorySettingsStore>();
        for (const auto& [key, value] : rows) store->SetInt(key, static_cast<int32_t>(value));
        line = OneLine(std::move(line));
        Logger::Instance().Error(line);
        return OpenResult{std::move(store), OpenOutcome::InMemory, std::move(line), {}, std::move(problems)};
    };
    const auto withValues = [](const Rows& rows, const char* how) {
        return rows.empty() ? std::string() : " with the " + std::to_string(rows.size()) + " values " + how;
    };
    const std::string notSaved = ", so changes this run will not be saved.";
    Rows readable;
    try {
        std::error_code error;
        if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
        if (error)
            return inMemory(
                {{ErrorCode::IoFailed, path.string(), "cannot be reached (" + error.message() + ")"}}, {},
                subject + " cannot be reached (" + error.message() + "); using an in-memory store" + notSaved);
        const bool folderWritable = FolderIsWritable(path);
        std::string reason;

        const bool recoveryLeftovers = IsTaken(BuildingPath(path)) || fs::exists(RecoveredPath(path), error);
        if (folderWritable && recoveryLeftovers && lock == nullptr) {
            const RecoveryLock held(path);
            return OpenWith(path, &held);
        }
        // An earlier recovery that was cut short: a half-built copy is thrown away, a complete one is put in place.
        if (folderWritable && IsTaken(BuildingPath(path))) (void)RemoveWithCompanions(BuildingPath(path));
        // Every change to the files happens under the lock: another process may be between two of its steps.
        const auto underLock = [&path]() {
            const RecoveryLock held(path);
            return OpenWith(path, &held);
        };
        if (fs::exists(RecoveredPath(path), error)) {
            if (folderWritable && lock == nullptr) return underLock();
            const Rows recovered = ReadWhatCanBeRead(RecoveredPath(path));
            Result<fs::path> installed =
                folderWritable ? InstallRecovered(path)
                               : Result<fs::path>(Fail(ErrorCode::IoFailed, path.string(), "its folder is read-only"));
            if (!installed)
                return inMemory(installed.Errors(), recovered,
                                subject + " has a recovered copy " + QuotedPath(RecoveredPath(path)) +
                                    " that could not be put in place (" + installed.Errors().front().message +
                                    "); using an in-memory store" + withValues(recovered, "it holds") + notSaved);
            if (auto store = openFile(reason)) {
                std::string line =
                    OneLine(subject + ": finished a recovery that was interrupted; the " +
                            std::to_string(recovered.size()) + " recovered values are in place" +
                            (installed->empty() ? std::string()
                                                : " and the damaged file was moved to " + QuotedPath(*installed)) +
                            ".");
                Logger::Instance().Warning(line);
                return {std::move(store), OpenOutcome::Recovered, std::move(line), *installed, {}};
            }
            return inMemory({{ErrorCode::IoFailed, path.string(), reason}}, recovered,
                            subject + " could not be opened after recovery (" + reason + "); using an in-memory store" +
                                withValues(recovered, "recovered") + notSaved);
        }

        if (!fs::exists(path, error)) {
            // Missing for a moment while a recovery swaps the files: a fresh store made now would hide its values.
            if (folderWritable && lock == nullptr) return underLock();
            if (auto store = openFile(reason)) return {std::move(store), OpenOutcome::Opened, {}, {}, {}};
            return inMemory({{ErrorCode::IoFailed, path.string(), "could not be created (" + reason + ")"}}, {},
                            subject + " could not be created (" + reason + "); using an in-memory store" + notSaved);
        }

        Inspection inspection;
        if (folderWritable && ::access(path.c_str(), W_OK) == 0) {
            inspection = Inspect(path);
            if (inspection.state == FileState::Usable) {
                if (auto store = Adopt(inspection.db.release(), path, inspection.reason))
                    return {std::move(store), OpenOutcome::Opened, {}, {}, {}};
                inspection.state = FileState::NotWritable;
            }
            inspection.db.reset();
        } else {
            inspection.state = FileState::NotWritable;
            inspection.reason = folderWritable ? "the file is read-only" : "its folder is read-only";
        }

        if (inspection.state == FileState::NotWritable) {
            // Every value stays readable; only saving is impossible, so that is said once instead of at each write.
            const std::string why = "cannot be written (" + inspection.reason + ")";
            const std::optional<Rows> rows = ReadWithoutWriting(path);
            if (!rows)
                return inMemory(
                    {{ErrorCode::Unreadable, path.string(), why}}, {},
                    subject + " " + why + " and could not be read either; using an in-memory store" + notSaved);
            auto store = std::make_unique<MemorySettingsStore>();
            for (const auto& [key, value] : *rows) store->SetInt(key, static_cast<int32_t>(value));
            std::string line = OneLine(subject + " " + why + "; using its " + std::to_string(rows->size()) +
                                       " values read-only" + notSaved);
            Logger::Instance().Error(line);
            return {std::move(store),
                    OpenOutcome::ReadOnly,
                    std::move(line),
                    {},
                    {{ErrorCode::Unreadable, path.string(), why}}};
        }

        // Looked at again under the lock: another process may have recovered the file meanwhile.
        if (lock == nullptr) return underLock();
        if (inspection.rowsReadable) readable = ReadWhatCanBeRead(path);
        const std::string unusable = subject + " is unusable (" + inspection.reason + ")";
        Result<fs::path> recovered = Recover(path, readable);
        if (!recovered)
            return inMemory(recovered.Errors(), readable,
                            unusable + " and could not be replaced (" + recovered.Errors().front().ToString() +
                                "), so it was left as it is; using an in-memory store" +
                                withValues(readable, "read from it") + notSaved);
        if (auto store = openFile(reason)) {
            std::string line =
                OneLine(unusable + "; moved it to " + QuotedPath(*recovered) + " and started a fresh store" +
                        withValues(readable, "that could still be read") + ".");
            Logger::Instance().Error(line);
            return {std::move(store),
                    OpenOutcome::Recovered,
                    std::move(line),
                    *recovered,
                    {{ErrorCode::Malformed, path.string(), inspection.reason}}};
        }
        return inMemory({{ErrorCode::IoFailed, path.string(), reason}}, readable,
                        unusable + "; moved it to " + QuotedPath(*recovered) + " but could not open the fresh store (" +
                            reason + "); using an in-memory store" + withValues(readable, "read from it") + notSaved);
    } catch (const std::exception& failure) {
        return inMemory({{ErrorCode::Internal, path.string(), failure.what()}}, readable,
                        subject + " could not be opened (" + failure.what() + "); using an in-memory store" +
                            withValues(readable, "read from it") + notSaved);
    }
}

// Returns nothing for an absent key, a failed query, a value of another type or one out of range.
// The flag silences the warnings about unusable values; query failures are logged either way.
std::optional<int32_t> SqliteSettingsStore::Read(std::string_view key, bool warnIfUnusable) const {
    sqlite3_stmt* statement = select_.get();
    const StatementUse use(statement);
    int code = BindKey(statement, key);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    // Finishing without a row means that the key is absent, which is normal and not logged.
    if (code == SQLITE_DONE) return std::nullopt;
    if (code != SQLITE_ROW) {
        Logger::Instance().Error("Could not read setting " + QuotedKey(key) + " from " + QuotedPath(path_) + " (" +
                                 ReasonOf(db_.get(), code) + "); reading the default instead.");
        return std::nullopt;
    }
    // SQLite does not enforce column types: text that does not look like a number stays text even
    // in an INTEGER column.
    if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER) {
        if (warnIfUnusable)
            Logger::Instance().Warning("Setting " + QuotedKey(key) + " in " + QuotedPath(path_) +
                                       " is not an integer; reading the default instead.");
        return std::nullopt;
    }
    const int64_t value = sqlite3_column_int64(statement, 0);
    // 2147483648, one past the largest int32_t, is refused here instead of wrapping to a negative
    // number.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        if (warnIfUnusable)
            Logger::Instance().Warning("Setting " + QuotedKey(key) + " in " + QuotedPath(path_) + " holds " +
                                       std::to_string(value) +
                                       ", outside the 32-bit range; reading the default instead.");
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

int32_t SqliteSettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    return Read(key, true).value_or(defaultValue);
}

// Agrees with GetInt: a stored value that GetInt could not return counts as absent. The warning is
// left to GetInt.
bool SqliteSettingsStore::HasKey(std::string_view key) const { return Read(key, false).has_value(); }

void SqliteSettingsStore::SetInt(std::string_view key, int32_t value) {
    sqlite3_stmt* statement = upsert_.get();
    const StatementUse use(statement);
    int code = BindKey(statement, key);
    if (code == SQLITE_OK) code = sqlite3_bind_int64(statement, 2, value);
    // Outside a transaction the step commits by itself, so SQLITE_DONE means the write has been
    // committed. A failed bind skips the step, and its code ends up in the log below.
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    if (code != SQLITE_DONE)
        Logger::Instance().Error("Could not save setting " + QuotedKey(key) + " = " + std::to_string(value) + " to " +
                                 QuotedPath(path_) + " (" + ReasonOf(db_.get(), code) +
                                 "); it keeps its previous value.");
}

void SqliteSettingsStore::SetInts(const std::vector<std::pair<std::string, int32_t>>& values) {
    if (values.empty()) return;
    int code = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = upsert_.get();
    for (size_t i = 0; code == SQLITE_OK && i < values.size(); ++i) {
        const StatementUse use(statement);
        code = BindKey(statement, values[i].first);
        if (code == SQLITE_OK) code = sqlite3_bind_int64(statement, 2, values[i].second);
        if (code == SQLITE_OK) code = sqlite3_step(statement);
        if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    if (code == SQLITE_OK) code = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        const std::string reason = ReasonOf(db_.get(), code);
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        Logger::Instance().Error("Could not save " + std::to_string(values.size()) + " settings together to " +
                                 QuotedPath(path_) + " (" + reason + "); they keep their previous values.");
    }
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* statement = remove_.get();
    const StatementUse use(statement);
    int code = BindKey(statement, key);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    // Deleting an absent key also ends in SQLITE_DONE, so it passes silently.
    if (code != SQLITE_DONE)
        Logger::Instance().Error("Could not delete setting " + QuotedKey(key) + " from " + QuotedPath(path_) + " (" +
                                 ReasonOf(db_.get(), code) + "); it keeps its value.");
}

}  // namespace platform
