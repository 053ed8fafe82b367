#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Result.h"
#include "platform/settings/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// Settings kept in one SQLite file (table `settings`), each write its own durable transaction; made by Open.
/// Use it from one thread: its prepared statements are shared by every call.
class SqliteSettingsStore final : public SettingsStore {
public:
    /// How Open ended; a working store comes back in every case.
    enum class OpenOutcome {
        Opened,     ///< The file at the path was used as it was, or created.
        Recovered,  ///< The file was unusable: it was moved aside and a fresh file holds what could still be read.
        ReadOnly,   ///< The file could be read but not written: its values serve this run, changes are not saved.
        InMemory,   ///< No file could be used: values last for this run only.
    };

    /// The store Open made and what it had to do to make it.
    struct OpenResult {
        std::unique_ptr<SettingsStore> store;  ///< Never null.
        OpenOutcome outcome = OpenOutcome::Opened;
        std::string error;              ///< The error line that was logged; empty when Opened.
        std::filesystem::path movedTo;  ///< Where an unusable file now lies; empty when none was moved.
        Diagnostics problems;           ///< What kept the file from being used as it was; empty when Opened.
    };

    /// Opens or creates the store at `path` (and its folders); never throws and logs at most one line.
    /// An unusable file is renamed to "<name>.corrupt-<UTC time>" beside it, never deleted, and only once a complete
    /// copy of its readable values ("<name>.recovered") is on disk; a start after a kill finishes that recovery.
    /// A file that can be read but not written (read-only file or folder) serves its values for the run: ReadOnly.
    [[nodiscard]] static OpenResult Open(const std::filesystem::path& path);

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    /// A stored value that is not an integer or lies outside 32 bits reads as `defaultValue`, with a warning.
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    /// Committed to disk before it returns; a failed write is logged as an error and the store keeps working.
    void SetInt(std::string_view key, int32_t value) override;
    /// One transaction for all the values; on a failure none is kept and the error is logged.
    void SetInts(const std::vector<std::pair<std::string, int32_t>>& values) override;
    void DeleteKey(std::string_view key) override;
    /// True only when the key holds a value that GetInt returns, so a hand-edited bad value reads as absent.
    [[nodiscard]] bool HasKey(std::string_view key) const override;

    /// The file this store writes to.
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    SqliteSettingsStore(sqlite3* db, std::filesystem::path path);
    /// Open's work; `lock` is non-null once the recovery lock is held, and a recovery only runs under it.
    static OpenResult OpenWith(const std::filesystem::path& path, const void* lock);
    /// Configures an open connection and owns it from then on; null with `reason` set when it cannot serve.
    static std::unique_ptr<SqliteSettingsStore> Adopt(sqlite3* db, const std::filesystem::path& path,
                                                      std::string& reason);
    [[nodiscard]] std::optional<int32_t> Read(std::string_view key, bool warnIfUnusable) const;

    // Declared first so that it closes after the statements are finalized.
    std::unique_ptr<sqlite3, DatabaseCloser> db_;
    std::filesystem::path path_;
    Statement select_;
    Statement upsert_;
    Statement remove_;
};

}  // namespace platform
