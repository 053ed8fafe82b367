// Recovery of a damaged settings file must never lose what could be read, whenever the process dies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>

#include "platform/log/Logger.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "tests/platform/settings/SettingsFiles.h"

namespace platform {
namespace {

using namespace settings_files;

// As many values as a player's progress, wallet, switches and tutorials hold after a long campaign.
constexpr int kValues = 832;

// Overwrites one index page: every row still reads through the table, but the integrity check fails.
void DamageOneIndexPage(const fs::path& path) {
    const int pageSize = std::stoi(QueryText(path, "PRAGMA page_size"));
    std::string bytes = ReadBytes(path);
    std::vector<size_t> indexPages;
    for (size_t page = 1; (page + 1) * pageSize <= bytes.size(); ++page)
        if (bytes[page * pageSize] == 0x0A) indexPages.push_back(page);
    ASSERT_GE(indexPages.size(), 2U);
    const size_t victim = indexPages[indexPages.size() / 2];
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(victim * pageSize + 8), pageSize - 8, '\xEE');
    WriteBytes(path, bytes);
}

// A damaged file of kValues rows, all of them readable, checkpointed into the main file.
void MakeDamagedStore(const fs::path& path) {
    FillThroughStore(path, kValues);
    RunSql(path, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE");
    DamageOneIndexPage(path);
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(from)) fs::copy(entry.path(), to / entry.path().filename());
}

struct Count {
    int present = 0;
    int wrong = 0;
};

Count CountValues(SettingsStore& store) {
    Count count;
    for (int index = 0; index < kValues; ++index) {
        if (!store.HasKey(KeyOf(index))) continue;
        ++count.present;
        if (store.GetInt(KeyOf(index)) != index * 10) ++count.wrong;
    }
    return count;
}

int TrialCount() {
    const char* text = std::getenv("RACER_RECOVERY_KILL_TRIALS");
    const int asked = text ? std::atoi(text) : 0;
    return asked > 0 ? asked : 20;
}

TEST(SqliteSettingsStoreRecovery, ADamagedStoreWithReadableRowsKeepsThemAll) {
    TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    MakeDamagedStore(path);
    LogCapture log;
    SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
    ASSERT_EQ(opened.outcome, Outcome::Recovered) << opened.error;
    const Count count = CountValues(*opened.store);
    EXPECT_EQ(count.present, kValues);
    EXPECT_EQ(count.wrong, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// What a kill can leave on disk, made by hand; `make` gets the damaged file's path and a complete recovered copy.
struct InterruptedRecovery {
    const char* name;
    void (*make)(const fs::path& path, const fs::path& recoveredCopy);
};

const InterruptedRecovery kInterruptedRecoveries[] = {
    {"a half-built copy beside the damaged file",
     [](const fs::path& path, const fs::path&) {
         WriteBytes(path.string() + ".recovering", "SQLite format 3");
         WriteBytes(path.string() + ".recovering-journal", "a journal of the half-built copy");
     }},
    {"a complete copy beside the damaged file",
     [](const fs::path& path, const fs::path& recoveredCopy) {
         fs::copy_file(recoveredCopy, path.string() + ".recovered");
     }},
    {"a complete copy after the damaged file went aside",
     [](const fs::path& path, const fs::path& recoveredCopy) {
         fs::rename(path, path.string() + ".corrupt-20260101T000000Z");
         fs::copy_file(recoveredCopy, path.string() + ".recovered");
     }},
    {"a complete copy and a journal the damaged file left behind",
     [](const fs::path& path, const fs::path& recoveredCopy) {
         fs::rename(path, path.string() + ".corrupt-20260101T000000Z");
         WriteBytes(path.string() + "-wal", std::string(4096, '\x37'));
         fs::copy_file(recoveredCopy, path.string() + ".recovered");
     }},
};

void PrintTo(const InterruptedRecovery& state, std::ostream* out) { *out << state.name; }

class AnInterruptedRecovery : public ::testing::TestWithParam<InterruptedRecovery> {};

TEST_P(AnInterruptedRecovery, IsFinishedByTheNextStartWithEveryValue) {
    TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    MakeDamagedStore(path);
    // A complete recovered copy, as the recovery writes it.
    TempFolder elsewhere;
    fs::copy_file(path, elsewhere.Path() / "settings.db");
    {
        LogCapture quiet;
        ASSERT_EQ(SqliteSettingsStore::Open(elsewhere.Path() / "settings.db").outcome, Outcome::Recovered);
    }
    RunSql(elsewhere.Path() / "settings.db", "PRAGMA journal_mode = DELETE");
    GetParam().make(path, elsewhere.Path() / "settings.db");

    LogCapture log;
    SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
    ASSERT_EQ(opened.outcome, Outcome::Recovered) << opened.error;
    EXPECT_EQ(log.Entries().size(), 1U);
    const Count count = CountValues(*opened.store);
    EXPECT_EQ(count.present, kValues);
    EXPECT_EQ(count.wrong, 0);
    opened.store.reset();
    EXPECT_FALSE(fs::exists(path.string() + ".recovering"));
    EXPECT_FALSE(fs::exists(path.string() + ".recovered"));

    LogCapture again;
    SqliteSettingsStore::OpenResult reopened = SqliteSettingsStore::Open(path);
    ASSERT_EQ(reopened.outcome, Outcome::Opened) << reopened.error;
    EXPECT_EQ(CountValues(*reopened.store).present, kValues);
    EXPECT_TRUE(again.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(SqliteSettingsStoreRecovery, AnInterruptedRecovery,
                         ::testing::ValuesIn(kInterruptedRecoveries),
                         [](const ::testing::TestParamInfo<InterruptedRecovery>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST(SqliteSettingsStoreRecovery, TwoProcessesOpeningADamagedStoreAtOnceRecoverItOnce) {
    TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    MakeDamagedStore(path);
    std::vector<pid_t> children;
    for (int child = 0; child < 2; ++child) {
        const pid_t pid = ::fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            Logger::Instance().SetWriteToStderr(false);
            SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
            const Count count = CountValues(*opened.store);
            const bool served = opened.outcome == Outcome::Recovered || opened.outcome == Outcome::Opened;
            ::_exit(served && count.present == kValues && count.wrong == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process did not get every value";
    }
    int movedAside = 0;
    for (const fs::path& file : FilesIn(folder.Path()))
        if (file.filename().string().find(".corrupt-") != std::string::npos) ++movedAside;
    EXPECT_EQ(movedAside, 1);
    SqliteSettingsStore::OpenResult reopened = SqliteSettingsStore::Open(path);
    EXPECT_EQ(reopened.outcome, Outcome::Opened) << reopened.error;
    EXPECT_EQ(CountValues(*reopened.store).present, kValues);
}

// A recovery swaps the files in steps, and between two of them the store has no file: the damaged one has gone
// aside and the recovered one has not taken its name. A process starting then waits for the recovery instead of
// starting an empty store that the recovered one then replaces.
TEST(SqliteSettingsStoreRecovery, AStartWhileTheFilesAreSwappedWaitsForTheRecovery) {
    TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    MakeDamagedStore(path);
    TempFolder elsewhere;
    const fs::path recoveredCopy = elsewhere.Path() / "settings.db";
    fs::copy_file(path, recoveredCopy);
    {
        LogCapture quiet;
        ASSERT_EQ(SqliteSettingsStore::Open(recoveredCopy).outcome, Outcome::Recovered);
    }
    RunSql(recoveredCopy, "PRAGMA journal_mode = DELETE");

    // This process plays the one recovering: it holds the lock, and the damaged file has gone aside.
    const int lock = ::open((path.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    fs::rename(path, path.string() + ".corrupt-20260101T000000Z");
    const pid_t pid = ::fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        Logger::Instance().SetWriteToStderr(false);
        SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
        const Count count = CountValues(*opened.store);
        ::_exit(count.present == kValues && count.wrong == 0 ? 0 : 1);
    }
    // Time for a start that does not wait to make its own store; then the recovery's last steps.
    ::usleep(300 * 1000);
    fs::copy_file(recoveredCopy, path.string() + ".recovered");
    fs::rename(path.string() + ".recovered", path);
    ::flock(lock, LOCK_UN);
    ::close(lock);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second start did not get every value";
}

// The trial: a process recovering the damaged store is killed at a random moment, then the game starts again.
// Lost values and a start that shows an empty store without a word are both failures.
TEST(SqliteSettingsStoreRecovery, AKillAtAnyMomentOfRecoveryLosesNoValue) {
    TempFolder templateFolder;
    MakeDamagedStore(templateFolder.Path() / "settings.db");

    // How long one recovery takes here, so the kills spread over all of it.
    double recoverySeconds = 0;
    {
        TempFolder timing;
        CopyFolder(templateFolder.Path(), timing.Path());
        LogCapture quiet;
        const auto start = std::chrono::steady_clock::now();
        SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(timing.Path() / "settings.db");
        recoverySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(opened.outcome, Outcome::Recovered);
    }

    const int trials = TrialCount();
    std::mt19937 random(std::random_device{}());
    // A forked child takes a moment to start working, so the window reaches past one recovery's length.
    std::uniform_int_distribution<long> delayNs(0, static_cast<long>(recoverySeconds * 2.5e9) + 200'000);
    int killedMidway = 0, killedWhileBuilding = 0, killedWithACompleteCopy = 0, valuesLost = 0, silentEmpty = 0,
        wrongValues = 0;
    for (int trial = 0; trial < trials; ++trial) {
        TempFolder folder;
        CopyFolder(templateFolder.Path(), folder.Path());
        const fs::path path = folder.Path() / "settings.db";
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            Logger::Instance().SetWriteToStderr(false);
            const SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
            ::_exit(opened.outcome == Outcome::Recovered ? 0 : 2);
        }
        const timespec pause{0, delayNs(random)};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) {
            ++killedMidway;
            if (fs::exists(path.string() + ".recovering")) ++killedWhileBuilding;
            else if (fs::exists(path.string() + ".recovered")) ++killedWithACompleteCopy;
        }

        LogCapture log;
        SqliteSettingsStore::OpenResult reopened = SqliteSettingsStore::Open(path);
        const Count count = CountValues(*reopened.store);
        valuesLost += kValues - count.present;
        wrongValues += count.wrong;
        if (count.present == 0 && log.Count(LogLevel::Error) == 0 && log.Count(LogLevel::Warning) == 0) ++silentEmpty;
    }
    std::cout << "recovery kill trials: " << trials << ", killed during recovery: " << killedMidway << " ("
              << killedWhileBuilding << " while the copy was being built, " << killedWithACompleteCopy
              << " with a complete copy not yet in place), values lost: " << valuesLost
              << ", silent empty stores: " << silentEmpty << ", wrong values: " << wrongValues
              << " (one recovery takes " << recoverySeconds * 1000 << " ms)\n";
    EXPECT_EQ(valuesLost, 0);
    EXPECT_EQ(silentEmpty, 0);
    EXPECT_EQ(wrongValues, 0);
    EXPECT_GT(killedMidway, 0) << "no kill landed during a recovery";
}

// A writer killed at random moments: every write it saw return must be there on the next start, and the file must
// open as it is.
TEST(SqliteSettingsStoreRecovery, AKillDuringWritesLosesNoCommittedValue) {
    const int trials = TrialCount();
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> delayNs(1'000'000, 150'000'000);
    int valuesLost = 0, notOpened = 0, committedInAll = 0;
    for (int trial = 0; trial < trials; ++trial) {
        TempFolder folder;
        const fs::path path = folder.Path() / "settings.db";
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(channel[0]);
            Logger::Instance().SetWriteToStderr(false);
            SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(path);
            for (int32_t index = 0;; ++index) {
                opened.store->SetInt(KeyOf(index % kValues), index);
                // Told only once SetInt has returned, so everything the parent hears of was committed.
                if (::write(channel[1], &index, sizeof index) != sizeof index) ::_exit(2);
            }
        }
        ::close(channel[1]);
        const timespec pause{0, delayNs(random)};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::vector<int32_t> committed(kValues, -1);
        int32_t index = 0;
        int reports = 0;
        while (::read(channel[0], &index, sizeof index) == sizeof index) {
            committed[static_cast<size_t>(index % kValues)] = index;
            ++reports;
        }
        ::close(channel[0]);
        committedInAll += reports;

        LogCapture log;
        SqliteSettingsStore::OpenResult reopened = SqliteSettingsStore::Open(path);
        if (reopened.outcome != Outcome::Opened) ++notOpened;
        for (int key = 0; key < kValues; ++key)
            if (committed[static_cast<size_t>(key)] >= 0 &&
                reopened.store->GetInt(KeyOf(key), -1) < committed[static_cast<size_t>(key)])
                ++valuesLost;
    }
    std::cout << "write kill trials: " << trials << ", committed writes: " << committedInAll
              << ", values lost: " << valuesLost << ", files that did not open as they were: " << notOpened << "\n";
    EXPECT_EQ(valuesLost, 0);
    EXPECT_EQ(notOpened, 0);
    EXPECT_GT(committedInAll, 0);
}

}  // namespace
}  // namespace platform
