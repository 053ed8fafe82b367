/*
 * Checks the SQLite store against real files: healthy, damaged, foreign, read-only and impossible
 * to create. A typical test prepares a file in its own temporary folder, starts a LogCapture,
 * calls Open, and then compares the outcome, the log lines, the values and the bytes on disk. Many
 * tests open the file again or query it past the store, because a correct answer from the live
 * store does not prove what was saved. Child processes stand in for a crash and for a user without
 * write access. The shared contract runs at the end on both a new store and a recovered one.
 */
#include "platform/settings/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <random>

#include "platform/log/Logger.h"
#include "tests/platform/settings/SettingsFiles.h"
#include "tests/platform/settings/SettingsStoreContract.h"

namespace platform {
namespace {

using namespace settings_files;

// Test names from a case's description, letters and digits only.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    // GoogleTest accepts no spaces in a test name, so "a text file" becomes "atextfile". Names in
    // one table must still differ once everything but letters and digits is dropped.
    std::string name;
    for (const char* c = param.param.name; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

// The counter gives each call its own file, store-1.db, then store-2.db, so no contract case sees
// the rows of an earlier one.
struct SqliteBackend {
    TempFolder folder;
    int made = 0;
    std::unique_ptr<SettingsStore> MakeEmpty() {
        SqliteSettingsStore::OpenResult opened =
            SqliteSettingsStore::Open(folder.Path() / ("store-" + std::to_string(++made) + ".db"));
        // This has to be EXPECT: ASSERT returns without a value, which does not compile in a
        // function that returns a store.
        EXPECT_EQ(opened.outcome, Outcome::Opened) << opened.error;
        return std::move(opened.store);
    }
};

// A store that came out of recovering a damaged file (one with no readable rows, so it starts empty).
struct RecoveredSqliteBackend {
    TempFolder folder;
    int made = 0;
    std::unique_ptr<SettingsStore> MakeEmpty() {
        const fs::path path = folder.Path() / ("store-" + std::to_string(++made) + ".db");
        // These bytes do not begin with SQLite's file header, so Open takes the recovery path and
        // has no rows to carry over.
        WriteBytes(path, "settings from a phone that crashed while writing them: " + std::string(4000, '\x5a'));
        LogCapture quiet;
        SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
        EXPECT_EQ(opened.outcome, Outcome::Recovered) << opened.error;
        return std::move(opened.store);
    }
};

TEST(SqliteSettingsStore, ValuesSurviveClosingAndReopening) {
    TempFolder folder;
    // Neither parent folder exists yet, so Open has to create both before it can make the file.
    const fs::path path = folder.Path() / "nested" / "deeper" / "settings.db";
    {
        // The inner scope closes the first store, so the second one reads from disk and shares no
        // connection with it.
        SqliteSettingsStore::OpenResult first = SqliteSettingsStore::Open(path);
        ASSERT_EQ(first.outcome, Outcome::Opened) << first.error;
        first.store->SetInt("level", 4);
        first.store->SetInt("chapter", 2);
        first.store->SetInt("tutorial_jump", 1);
        first.store->DeleteKey("tutorial_jump");
    }
    LogCapture log;
    SqliteSettingsStore::OpenResult second = SqliteSettingsStore::Open(path);
    ASSERT_EQ(second.outcome, Outcome::Opened) << second.error;
    EXPECT_EQ(second.store->GetInt("level", -1), 4);
    EXPECT_EQ(second.store->GetInt("chapter", -1), 2);
    EXPECT_FALSE(second.store->HasKey("tutorial_jump"));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(QueryText(path, "PRAGMA journal_mode"), "wal");
}

TEST(SqliteSettingsStore, AnotherProcessReadsAndWritesTheSameFile) {
    TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    // The temporary result, and the store it owns, is destroyed at the end of this statement. No
    // SQLite connection is open when the process forks, which matters because a connection must
    // not be carried into a child.
    SqliteSettingsStore::Open(path).store->SetInt("level", 3);

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child checks the parent's value, writes its own and dies without closing anything.
        SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
        // The parent accepts only death by SIGKILL, so exit code 2 for a wrong value and 3 for a
        // signal that did not kill both fail the test.
        if (opened.outcome != Outcome::Opened || opened.store->GetInt("level") != 3) ::_exit(2);
        opened.store->SetInt("currency", 250);
        ::raise(SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    LogCapture log;
    SqliteSettingsStore::OpenResult reopened = SqliteSettingsStore::Open(path);
    ASSERT_EQ(reopened.outcome, Outcome::Opened) << reopened.error;
    // The child never closed its store, so this value is there only if SetInt had committed it by
    // the time it returned.
    EXPECT_EQ(reopened.store->GetInt("currency"), 250);
    EXPECT_EQ(reopened.store->GetInt("level"), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

struct DamagedFile {
    const char* name;
    void (*make)(const fs::path& path);
    bool keepsValues;  // whether some of the rows written through FillThroughStore can still be read
};

const DamagedFile kDamagedFiles[] = {
    {"random bytes",
     [](const fs::path& path) {
         // The fixed seed gives the same 8192 bytes on every run, so a failure can be repeated.
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& byte : bytes) byte = static_cast<char>(random());
         WriteBytes(path, bytes);
     },
     false},
    {"a text file", [](const fs::path& path) { WriteBytes(path, "level=3\nchapter=1\n"); }, false},
    {"a truncated database",
     [](const fs::path& path) {
         // Cutting the file in half leaves its header and first pages in place, so some of the 300
         // rows stay readable and keepsValues is true.
         FillThroughStore(path, 300);
         fs::resize_file(path, fs::file_size(path) / 2);
     },
     true},
    {"a database of other tables",
     [](const fs::path& path) {
         // This is a sound SQLite file without a settings table. It counts as damaged all the same
         // and is moved aside, not extended.
         RunSql(path, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
     },
     false},
    {"a settings table with other columns",
     [](const fs::path& path) {
         // The table has the right name but no key and value columns, so its 'level' row must not
         // turn up in the new store.
         RunSql(path, "CREATE TABLE settings (name TEXT, amount REAL); INSERT INTO settings VALUES ('level', 2.5)");
     },
     false},
};

// GoogleTest finds this overload by argument type and prints the case's name; without it the
// struct would be shown as raw bytes.
void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.name; }

class DamagedSettingsFile : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedSettingsFile, IsMovedAsideWithOneErrorAndAFreshStoreServes) {
    TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    GetParam().make(path);
    // Taken before Open, so the file that was moved aside can be compared byte for byte, both now
    // and after the second start.
    const std::string original = ReadBytes(path);
    ASSERT_FALSE(original.empty());

    LogCapture log;
    SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
    ASSERT_EQ(opened.outcome, Outcome::Recovered) << opened.error;
    // This is an ASSERT because back() on the next line needs at least one entry.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Entries().back().message, opened.error);
    EXPECT_EQ(opened.error.find('\n'), std::string::npos) << opened.error;
    EXPECT_TRUE(log.Contains(path.string()));
    EXPECT_TRUE(log.Contains(opened.movedTo.string()));

    EXPECT_EQ(opened.movedTo.parent_path(), path.parent_path());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(opened.movedTo.filename().string().rfind("settings.db.corrupt-", 0), 0U) << opened.movedTo;
    EXPECT_EQ(ReadBytes(opened.movedTo), original);

    // Values recovered from a damaged database must be the ones that were written.
    int recovered = 0;
    // 300 is the number of rows the truncated case writes. The other cases never held these keys,
    // so the loop finds none for them.
    for (int index = 0; index < 300; ++index) {
        if (!opened.store->HasKey(KeyOf(index))) continue;
        ++recovered;
        EXPECT_EQ(opened.store->GetInt(KeyOf(index)), index * 10);
    }
    // Comparing the two booleans fails in both directions: when a truncated database yields
    // nothing, and when a file without such rows yields some.
    EXPECT_EQ(recovered > 0, GetParam().keepsValues) << recovered << " values recovered";
    opened.store->SetInt("level", 6);
    // Closes the store before the file is opened again. Only the store is released, so movedTo can
    // still be used below.
    opened.store.reset();

    LogCapture again;
    SqliteSettingsStore::OpenResult reopened = SqliteSettingsStore::Open(path);
    ASSERT_EQ(reopened.outcome, Outcome::Opened) << reopened.error;
    EXPECT_EQ(reopened.store->GetInt("level"), 6);
    EXPECT_EQ(again.Count(LogLevel::Error), 0);
    EXPECT_EQ(ReadBytes(opened.movedTo), original);
}

INSTANTIATE_TEST_SUITE_P(SqliteSettingsStore, DamagedSettingsFile, ::testing::ValuesIn(kDamagedFiles),
                         CaseName<DamagedFile>);

// Overwrites one table leaf page in the middle of the file, the way a bad sector would.
void DamageOneTableLeafPage(const fs::path& path) {
    // The page size is read from the file itself because the offsets below depend on it.
    const int pageSize = std::stoi(QueryText(path, "PRAGMA page_size"));
    std::string bytes = ReadBytes(path);
    std::vector<size_t> tableLeaves;
    // The index counts from zero, so with 4096-byte pages index 2 starts at byte 8192. Index 0 is
    // skipped because that page begins with the file header, and damage there would make the whole
    // file unreadable. A b-tree page elsewhere starts with its type byte, and 0x0D marks a table
    // leaf.
    for (size_t page = 1; page * pageSize < bytes.size(); ++page)
        if (bytes[page * pageSize] == 0x0D) tableLeaves.push_back(page);
    // With at least three leaves the middle one has a leaf before and after it; for three, index 3
    // / 2 = 1 is chosen. The caller relies on this when it expects the first and the last key to
    // survive.
    ASSERT_GE(tableLeaves.size(), 3U);
    const size_t victim = tableLeaves[tableLeaves.size() / 2];
    // The type byte is overwritten along with the rows, so nothing on this page can be taken for a
    // leaf.
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(victim * pageSize), pageSize, '\xEE');
    WriteBytes(path, bytes);
}

TEST(SqliteSettingsStore, ADamagedDatabaseKeepsEveryValueThatCanStillBeRead) {
    TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    constexpr int kRows = 300;
    FillThroughStore(path, kRows);
    DamageOneTableLeafPage(path);

    LogCapture log;
    SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
    ASSERT_EQ(opened.outcome, Outcome::Recovered) << opened.error;
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(opened.error.find('\n'), std::string::npos) << opened.error;
    int recovered = 0;
    for (int index = 0; index < kRows; ++index) {
        if (!opened.store->HasKey(KeyOf(index))) continue;
        ++recovered;
        EXPECT_EQ(opened.store->GetInt(KeyOf(index)), index * 10) << KeyOf(index);
    }
    // Only the rows of the one damaged page are gone, on both sides of it the rows are kept.
    EXPECT_GT(recovered, kRows / 2);
    // Losing no row at all would mean that the damage missed the data and the test proved nothing.
    EXPECT_LT(recovered, kRows);
    EXPECT_TRUE(opened.store->HasKey(KeyOf(0)));
    EXPECT_TRUE(opened.store->HasKey(KeyOf(kRows - 1)));
    // The number in the message must match the number of keys found by asking the store.
    EXPECT_TRUE(log.Contains(std::to_string(recovered) + " values that could still be read")) << opened.error;
}

TEST(SqliteSettingsStore, ItsJournalFilesMoveWithADamagedFile) {
    TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    WriteBytes(path, "not a database at all, but long enough to be looked at by SQLite as one would hope");
    // SQLite finds a write-ahead log by the database's name plus "-wal". A log left behind would
    // sit beside the new database under exactly that name, so it has to move and keep its suffix
    // next to movedTo.
    const fs::path wal = fs::path(path.string() + "-wal");
    WriteBytes(wal, "a write-ahead log that belongs to the damaged file");

    SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
    ASSERT_EQ(opened.outcome, Outcome::Recovered) << opened.error;
    EXPECT_EQ(ReadBytes(opened.movedTo.string() + "-wal"), "a write-ahead log that belongs to the damaged file");
    opened.store->SetInt("level", 1);
    EXPECT_EQ(opened.store->GetInt("level"), 1);
}

// The rows of the file that are not exactly ones FillThroughStore wrote, read past the store; empty when none.
std::string ForeignRows(const fs::path& path, int written) {
    // The prefix "tutorial_" has nine characters, so the row number starts at the tenth, and the
    // cast reads digits up to the next underscore. A key beginning "tutorial_12_" gives 12 and
    // passes only with the value 120, and only if more than 12 rows were written. GLOB is used
    // because an underscore is a wildcard in LIKE. Over no rows group_concat gives NULL, which
    // coalesce turns into the empty string.
    return QueryText(path, ("SELECT coalesce(group_concat(quote(key) || ' = ' || quote(value), ', '), '') FROM "
                            "settings WHERE typeof(key) != 'text' OR "
                            "typeof(value) != 'integer' OR NOT (key GLOB 'tutorial_*_with_a_name_*') OR "
                            "CAST(substr(key, 10) AS INTEGER) * 10 != value OR CAST(substr(key, 10) AS "
                            "INTEGER) >= " +
                            std::to_string(written))
                               .c_str());
}

TEST(SqliteSettingsStore, SalvageKeepsOnlyWholeValidRowsOfATruncatedFile) {
    constexpr int kRows = 300;
    // The different shares end the file at different places in its page structure.
    for (const double keptShare : {0.5, 0.35, 0.62, 0.8}) {
        SCOPED_TRACE(keptShare);
        TempFolder folder;
        const fs::path path = folder.Path() / "settings.db";
        FillThroughStore(path, kRows);
        // Moves all rows into the main file and empties the log. Otherwise pages still in the log
        // could make up for what the cut removes.
        RunSql(path, "PRAGMA wal_checkpoint(TRUNCATE)");
        const auto size = fs::file_size(path);
        // The extra 37 bytes leave a fragment of a page at the end. Half of a 40960-byte file with
        // 4096-byte pages would end exactly on a boundary at 20480; with them it ends at 20517.
        fs::resize_file(path, static_cast<std::uintmax_t>(static_cast<double>(size) * keptShare) + 37);

        LogCapture log;
        {
            SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
            ASSERT_EQ(opened.outcome, Outcome::Recovered) << opened.error;
            // No empty key was written, so finding one would mean that a broken row had been
            // salvaged.
            EXPECT_FALSE(opened.store->HasKey(""));
            EXPECT_TRUE(opened.store->HasKey(KeyOf(0)));
        }
        // The file is queried directly because the store reports a key with an unusable value as
        // absent and would hide such a row. The scope above has closed the store by now.
        EXPECT_EQ(ForeignRows(path, kRows), "");
    }
}

struct UsableFile {
    const char* name;
    void (*make)(const fs::path& path);
    // What reading "level" with default -1 must give; -1 itself means that the file holds no such
    // row.
    int32_t expectedLevel;
};

// A file of zero bytes is a valid, empty SQLite database, so the first case is a normal start and
// not damage.
const UsableFile kUsableFiles[] = {
    {"an empty file", [](const fs::path& path) { WriteBytes(path, ""); }, -1},
    {"a database with a table more",
     [](const fs::path& path) {
         RunSql(path,
                "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                "CREATE TABLE notes (text TEXT); INSERT INTO settings VALUES ('level', 5)");
     },
     5},
    {"a database in rollback journal mode",
     [](const fs::path& path) {
         RunSql(path,
                "PRAGMA journal_mode = DELETE; CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER);"
                "INSERT INTO settings VALUES ('level', 8)");
     },
     8},
};

void PrintTo(const UsableFile& file, std::ostream* out) { *out << file.name; }

class UsableSettingsFile : public ::testing::TestWithParam<UsableFile> {};

TEST_P(UsableSettingsFile, IsUsedAsItIs) {
    TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    GetParam().make(path);

    LogCapture log;
    SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
    ASSERT_EQ(opened.outcome, Outcome::Opened) << opened.error;
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(opened.store->GetInt("level", -1), GetParam().expectedLevel);
    opened.store->SetInt("chapter", 1);
    // A file moved aside would appear in this same folder with "corrupt" in its name.
    for (const fs::path& file : FilesIn(folder.Path()))
        EXPECT_EQ(file.filename().string().find("corrupt"), std::string::npos) << file;
    // This holds for the rollback journal case as well, so opening a file converts it to
    // write-ahead logging.
    EXPECT_EQ(QueryText(path, "PRAGMA journal_mode"), "wal");
}

INSTANTIATE_TEST_SUITE_P(SqliteSettingsStore, UsableSettingsFile, ::testing::ValuesIn(kUsableFiles),
                         CaseName<UsableFile>);

TEST(SqliteSettingsStore, HandEditedValuesOutsideInt32ReadAsTheDefaultWithAWarning) {
    TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    SqliteSettingsStore::Open(path).store->SetInt("level", 2);
    // The first two numbers lie one step outside the int32_t range, whose ends are 2147483647 and
    // -2147483648. SQLite does not force a value into the column's type, so the word stays text
    // and 1.5 stays a fraction.
    RunSql(path,
           "INSERT INTO settings VALUES ('too-big', 2147483648), ('too-small', -2147483649),"
           "('words', 'three'), ('fraction', 1.5)");

    LogCapture log;
    SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
    ASSERT_EQ(opened.outcome, Outcome::Opened) << opened.error;
    EXPECT_EQ(opened.store->GetInt("level"), 2);
    for (const char* key : {"too-big", "too-small", "words", "fraction"}) {
        SCOPED_TRACE(key);
        // Counted anew for each key, so the check is for exactly one warning from the one read
        // that follows.
        const int warningsBefore = log.Count(LogLevel::Warning);
        EXPECT_EQ(opened.store->GetInt(key, 17), 17);
        EXPECT_EQ(log.Count(LogLevel::Warning), warningsBefore + 1);
        EXPECT_TRUE(log.Entries().back().message.find(key) != std::string::npos) << log.Entries().back().message;
        EXPECT_FALSE(opened.store->HasKey(key));
        // Writing over the bad row must repair it, so that the next read gives 9 and not the
        // default.
        opened.store->SetInt(key, 9);
        EXPECT_EQ(opened.store->GetInt(key, 17), 9);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Runs `body` in a child process that cannot write `folder` (as the unprivileged user "nobody" when the tests run
// as root, who may write anywhere); returns what the body returned.
std::string RunWithoutWriteAccess(const fs::path& folder, const std::function<std::string()>& body) {
    // Read and execute stay on for everyone, because the child may run as another user and needs
    // execute permission to reach files in the folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The group has to change first: once the user is no longer root, setgid would be refused.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        // The body runs in the child's copy of memory, so what it finds can reach the parent only
        // as text through the pipe.
        const std::string report = body();
        if (::write(channel[1], report.data(), report.size()) < 0) ::_exit(4);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[512];
    // The loop ends when no write end of the pipe is open, which is why the parent closes its own
    // first. Reading before waitpid keeps a long report from blocking the child on a full pipe
    // while the parent waits for it.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Gives the owner write access again, which the callers need to open the store for writing
    // afterwards.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    // The failure is returned as text, so it shows up in the caller's comparison in place of a
    // report.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed with status " + std::to_string(status);
    return report;
}

struct ReadOnlyCase {
    const char* name;
    void (*make)(const fs::path& path);
};

const ReadOnlyCase kReadOnlyCases[] = {
    {"a closed store",
     [](const fs::path& path) {
         auto opened = SqliteSettingsStore::Open(path);
         opened.store->SetInt("level", 4);
         opened.store->SetInt("chapter", 7);
     }},
    {"a store in rollback journal mode",
     [](const fs::path& path) {
         RunSql(path,
                "PRAGMA journal_mode = DELETE; CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER);"
                "INSERT INTO settings VALUES ('level', 4), ('chapter', 7)");
     }},
    {"a store whose last writes are still in its write-ahead log",
     [](const fs::path& path) {
         // SQLite normally folds the log into the database and deletes it when the last connection
         // closes. Killing a child skips that step and leaves the two values in the log, where a
         // read-only start has to find them.
         const pid_t child = ::fork();
         if (child == 0) {
             auto opened = SqliteSettingsStore::Open(path);
             opened.store->SetInt("level", 4);
             opened.store->SetInt("chapter", 7);
             ::raise(SIGKILL);
         }
         int status = 0;
         ::waitpid(child, &status, 0);
     }},
};

void PrintTo(const ReadOnlyCase& file, std::ostream* out) { *out << file.name; }

class StoreInAReadOnlyFolder : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(StoreInAReadOnlyFolder, IsReadWithOneLineThatChangesAreNotSaved) {
    TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    GetParam().make(path);
    ASSERT_TRUE(fs::exists(path));
    // The list and the bytes are taken before the read-only start, to show later that it neither
    // added, removed nor changed a file.
    const std::vector<fs::path> filesBefore = FilesIn(folder.Path());
    const std::string bytesBefore = ReadBytes(path);

    const std::string report = RunWithoutWriteAccess(folder.Path(), [&path] {
        LogCapture log;
        SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
        std::string out = "outcome " + std::to_string(static_cast<int>(opened.outcome)) + ", level " +
                          std::to_string(opened.store->GetInt("level", -1)) + ", chapter " +
                          std::to_string(opened.store->GetInt("chapter", -1)) + ", lines " +
                          std::to_string(log.Entries().size());
        // The change must be visible to later reads in this process without adding a second log
        // line.
        opened.store->SetInt("level", 9);
        out += ", level after a change " + std::to_string(opened.store->GetInt("level", -1)) + ", lines " +
               std::to_string(log.Entries().size()) + ": " + opened.error;
        return out;
    });
    // Only the part before the error text is compared exactly; the wording after it is checked for
    // two phrases below.
    const std::string expected = "outcome " + std::to_string(static_cast<int>(Outcome::ReadOnly)) +
                                 ", level 4, chapter 7, lines 1, level after a change 9, lines 1: ";
    ASSERT_EQ(report.substr(0, expected.size()), expected) << report;
    EXPECT_NE(report.find("will not be saved"), std::string::npos) << report;
    EXPECT_NE(report.find(path.string()), std::string::npos) << report;
    EXPECT_EQ(FilesIn(folder.Path()), filesBefore);
    EXPECT_EQ(ReadBytes(path), bytesBefore);

    SqliteSettingsStore::OpenResult writable = SqliteSettingsStore::Open(path);
    ASSERT_EQ(writable.outcome, Outcome::Opened) << writable.error;
    // The 9 set in the child was never saved, so the old 4 comes back once the folder can be
    // written again.
    EXPECT_EQ(writable.store->GetInt("level"), 4);
}

INSTANTIATE_TEST_SUITE_P(SqliteSettingsStore, StoreInAReadOnlyFolder, ::testing::ValuesIn(kReadOnlyCases),
                         CaseName<ReadOnlyCase>);

TEST(SqliteSettingsStore, FallsBackToMemoryWhenNoFileCanBeMade) {
    TempFolder folder;
    // A regular file stands where a parent folder is needed, so creating the path fails even for
    // root, whom permission bits would not stop.
    const fs::path blocker = folder.Path() / "not-a-folder";
    WriteBytes(blocker, "a file where the settings folder should be");
    const fs::path path = blocker / "settings.db";

    LogCapture log;
    SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
    ASSERT_EQ(opened.outcome, Outcome::InMemory);
    ASSERT_NE(opened.store, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(path.string()));
    opened.store->SetInt("level", 3);
    EXPECT_EQ(opened.store->GetInt("level"), 3);
    EXPECT_EQ(ReadBytes(blocker), "a file where the settings folder should be");
}

}  // namespace

namespace settings_contract {
// The instantiation sits in the contract's namespace because the macro uses names that the
// registration declared there. The backends live in an unnamed namespace inside platform and are
// still found through the qualified name.
INSTANTIATE_TYPED_TEST_SUITE_P(Sqlite, SettingsStoreContract, ::platform::SqliteBackend);
INSTANTIATE_TYPED_TEST_SUITE_P(RecoveredSqlite, SettingsStoreContract, ::platform::RecoveredSqliteBackend);
}  // namespace settings_contract

}  // namespace platform
