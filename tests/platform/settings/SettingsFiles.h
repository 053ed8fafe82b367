#pragma once
// Files for the settings store's tests: a temporary folder, raw reads and writes, SQL run past the store.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/settings/SqliteSettingsStore.h"

namespace platform::settings_files {

namespace fs = std::filesystem;
using Outcome = SqliteSettingsStore::OpenOutcome;

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        static int made = 0;
        std::random_device entropy;
        do {
            path_ = fs::temp_directory_path() / ("racer-settings-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(++made) + "-" + std::to_string(entropy()));
        } while (!fs::create_directory(path_));
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

inline std::string ReadBytes(const fs::path& path) {
    std::error_code missing;
    std::string bytes(static_cast<size_t>(fs::file_size(path, missing)), '\0');
    if (missing) return {};
    std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file directly, the way a hand edit or another program would.
inline void RunSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << text;
}

inline std::string QueryText(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

inline std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

inline std::string KeyOf(int index) {
    return "tutorial_" + std::to_string(index) + "_with_a_name_long_enough_to_fill_pages";
}

// Writes `count` rows through the store, so the file spans several pages.
inline void FillThroughStore(const fs::path& path, int count) {
    SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
    ASSERT_EQ(opened.outcome, Outcome::Opened);
    for (int index = 0; index < count; ++index) opened.store->SetInt(KeyOf(index), index * 10);
}

}  // namespace platform::settings_files
