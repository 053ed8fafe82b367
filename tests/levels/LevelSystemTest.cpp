/*
 * Checks how the level progression walks, restarts, clamps and saves, using real content files and
 * a settings store. Each table scenario seeds a SQLite store, loads the progression, which
 * restores and saves its position on load, then applies steps and compares indices, raised events
 * and stored values; a second host on the same folder must resume at the last position. Separate
 * tests cover an empty chapter and a level index left outside its chapter. The last ones use a
 * store that journals its calls to see that an operation saves as one batch, and read a batch back
 * from SQLite.
 */
#include "levels/LevelSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/settings/SqliteSettingsStore.h"
#include "tests/levels/ProgressionContent.h"

namespace {

using ZentroGame::LevelSystem::GameLevelSystem;

struct Step {
    std::string op;  ///< "enable", "next", "back", "resetLevel", "resetChapter", "set C L", "write-level V"
    // Expected position after the step, with chapter, level and global index counted from 0. The
    // global index is flat over the chapters: with lengths 3 and 4, chapter 1 level 1 is 3 + 1 =
    // 4. The virtual level is a running counter that goes on through a wrap, so it may be 7 while
    // the global index is 4.
    int chapter, level, virtualLevel, global;
    std::string raised;                 ///< the channels raised by the step, in order
    std::map<std::string, int> stored;  ///< settings-store values after the step (only those listed)
};

struct Scenario {
    std::string name;
    std::vector<int> chapters;
    int restartChapter, restartLevel;
    std::map<std::string, int> storedBefore;  ///< written to the store before the first enable
    std::vector<Step> steps;
};

// The set step reads one digit at offset 4 and one at offset 6, so "set 1 2" means chapter 1,
// level 2, and indices above 9 can't be written. The enable step does nothing here, because
// loading the progression has already enabled it. FAIL returns only from this function, so the
// caller still runs its checks.
void Apply(GameLevelSystem& system, const std::string& op) {
    if (op == "next") system.ProceedToNextLevel();
    else if (op == "back") system.ProceedToPreviousLevel();
    else if (op == "resetLevel") system.ResetLevel();
    else if (op == "resetChapter") system.ResetChapter();
    else if (op.starts_with("set ")) system.SetLevel(op[4] - '0', op[6] - '0');
    else if (op != "enable") FAIL() << "unknown step " << op;
}

// Hand-worked walks. Forward through chapters of 3 and 4 levels with restart point 1/1, leaving
// 1/3, the last level, leads to 1/1, while the counter goes from 6 to 7 and the global index drops
// from 6 to 4. Backward, leaving 0/0 leads to the same restart point with the counter still
// falling, even from 0 to -1. A restart level 7 in a chapter of 3 is used as level 2 yet saved as
// 7, so the store may hold an index that is out of range.
const std::vector<Scenario>& Scenarios() {
    static const std::vector<Scenario> all = {
        {"ForwardWalkWrapsToTheRestartPoint",
         {3, 4},
         1,
         1,
         {},
         {{"enable", 0, 0, 0, 0, "", {{"level", 0}, {"chapter", 0}, {"virtualLevel", 0}}},
          {"next", 0, 1, 1, 1, "level(1) "},
          {"next", 0, 2, 2, 2, "level(2) "},
          {"next", 1, 0, 3, 3, "level(0) chapter(1) ", {{"level", 0}, {"chapter", 1}, {"virtualLevel", 3}}},
          {"next", 1, 1, 4, 4, "level(1) "},
          {"next", 1, 2, 5, 5, "level(2) "},
          {"next", 1, 3, 6, 6, "level(3) "},
          {"next", 1, 1, 7, 4, "level(1) chapter(1) ", {{"level", 1}, {"chapter", 1}, {"virtualLevel", 7}}},
          {"next", 1, 2, 8, 5, "level(2) "}}},
        {"BackwardWalkFromTheRestartPoint",
         {3, 4},
         1,
         1,
         {{"chapter", 1}, {"level", 1}, {"virtualLevel", 7}},
         {{"enable", 1, 1, 7, 4, ""},
          {"back", 1, 0, 6, 3, ""},
          {"back", 0, 2, 5, 2, "", {{"level", 2}, {"chapter", 0}}},
          {"back", 0, 1, 4, 1, ""},
          {"back", 0, 0, 3, 0, ""},
          {"back", 1, 1, 2, 4, "", {{"level", 1}, {"chapter", 1}, {"virtualLevel", 2}}}}},
        {"SingleChapterWrapsInsideItself",
         {10},
         0,
         3,
         {{"level", 9}, {"virtualLevel", 9}},
         {{"enable", 0, 9, 9, 9, ""}, {"next", 0, 3, 10, 3, "level(3) chapter(0) "}}},
        {"RestartLevelBeyondItsChapterIsClampedButStoredAsAuthored",
         {2, 3},
         1,
         7,
         {{"chapter", 1}, {"level", 2}},
         {{"enable", 1, 2, 0, 4, ""}, {"next", 1, 2, 1, 4, "level(2) chapter(1) ", {{"level", 7}, {"chapter", 1}}}}},
        {"StoredLevelBeyondItsChapterIsClampedAndKeptInTheStore",
         {5, 5},
         0,
         0,
         {{"level", 7}},
         {{"enable", 0, 4, 0, 4, "", {{"level", 7}}}}},
        {"BackFromTheVeryFirstLevelStoresANegativeVirtualLevel",
         {3, 4},
         1,
         1,
         {},
         {{"enable", 0, 0, 0, 0, ""}, {"back", 1, 1, -1, 4, "", {{"virtualLevel", -1}}}}},
        {"SetLevelRecomputesTheVirtualLevelAndRaisesNothing",
         {3, 4},
         1,
         1,
         {{"virtualLevel", 30}},
         {{"enable", 0, 0, 30, 0, ""},
          {"set 1 2", 1, 2, 5, 5, "", {{"chapter", 1}, {"level", 2}, {"virtualLevel", 5}}}}},
        {"ResetLevelKeepsTheChapter",
         {3, 4},
         1,
         1,
         {{"chapter", 1}, {"level", 2}, {"virtualLevel", 9}},
         {{"enable", 1, 2, 9, 5, ""}, {"resetLevel", 1, 0, 0, 3, "levelsReset ", {{"level", 0}, {"virtualLevel", 0}}}}},
        {"ResetChapterKeepsLevelAndVirtualLevel",
         {3, 4},
         1,
         1,
         {{"chapter", 1}, {"level", 1}, {"virtualLevel", 9}},
         {{"enable", 1, 1, 9, 4, ""}, {"resetChapter", 0, 1, 9, 1, "chapterReset ", {{"chapter", 0}, {"level", 1}}}}},
        // The stored level lies in the longer second chapter: restoring the chapter first keeps it as stored.
        {"ChapterIsRestoredBeforeTheLevel",
         {2, 6},
         1,
         0,
         {{"chapter", 1}, {"level", 4}, {"virtualLevel", 6}},
         {{"enable", 1, 4, 6, 6, ""}, {"next", 1, 5, 7, 7, "level(5) "}}},
        {"OutOfRangeStoredChapterIsClamped",
         {2, 6},
         1,
         0,
         {{"chapter", 5}, {"level", 1}},
         {{"enable", 1, 1, 0, 3, "", {{"chapter", 5}}}}},
    };
    return all;
}

class LevelSystemTest : public testing::TestWithParam<Scenario> {};

TEST_P(LevelSystemTest, WalksAndStoresAsDescribed) {
    const Scenario& s = GetParam();
    levels_test::ProgressionContent content(s.name, s.chapters, s.restartChapter, s.restartLevel);
    {
        // The inner scope lets go of this store before the host opens the same file, so the
        // progression finds the seeded values when it is enabled on load.
        auto store = platform::SqliteSettingsStore::Open(content.StorePath()).store;
        for (const auto& [key, value] : s.storedBefore) store->SetInt(key, value);
    }
    auto host = content.OpenHost();
    GameLevelSystem* system = levels_test::ProgressionContent::LoadProgression(*host);
    ASSERT_NE(system, nullptr);
    std::string raised;
    platform::content::ContentErrors errors;
    // The loader must hand back the same event assets that the progression refers to; listeners on
    // separate copies would hear nothing.
    auto* levelPassed = host->Loader().LoadAsset<ZentroFramework::Events::IntGameEvent>("events/onLevelPassed", errors);
    auto* chapterPassed =
        host->Loader().LoadAsset<ZentroFramework::Events::IntGameEvent>("events/onChapterPassed", errors);
    auto* levelsReset = host->Loader().LoadAsset<ZentroFramework::Events::GameEvent>("events/onLevelsReset", errors);
    auto* chapterReset = host->Loader().LoadAsset<ZentroFramework::Events::GameEvent>("events/onChapterReset", errors);
    ASSERT_TRUE(levelPassed && chapterPassed && levelsReset && chapterReset);
    // Each listener also records the virtual level it sees: raises come before the counter moves on.
    int virtualSeen = 0;
    // Raises carry the new index. At a chapter end the level channel comes first, which gives
    // "level(0) chapter(1) ", and the order of the text is part of what is checked.
    const auto a = levelPassed->Subscribe([&](const int& v) {
        raised += "level(" + std::to_string(v) + ") ";
        virtualSeen = system->VirtualLevelIndexForUI();
    });
    const auto b = chapterPassed->Subscribe([&](const int& v) { raised += "chapter(" + std::to_string(v) + ") "; });
    const auto c = levelsReset->AddListener(platform::Delegate<>([&] { raised += "levelsReset "; }));
    const auto d = chapterReset->AddListener(platform::Delegate<>([&] { raised += "chapterReset "; }));

    for (const Step& step : s.steps) {
        SCOPED_TRACE(step.op);
        raised.clear();
        const int virtualBefore = system->VirtualLevelIndexForUI();
        Apply(*system, step.op);
        EXPECT_EQ(system->CurrentChapterIndex(), step.chapter);
        EXPECT_EQ(system->CurrentLevelIndexInChapter(), step.level);
        EXPECT_EQ(system->VirtualLevelIndexForUI(), step.virtualLevel);
        EXPECT_EQ(system->CurrentLevelIndex(), step.global);
        EXPECT_EQ(raised, step.raised);
        // Limited to forward steps, the only ones in the table that raise the level channel and so
        // refresh virtualSeen.
        if (step.op == "next") EXPECT_EQ(virtualSeen, virtualBefore);
        ASSERT_NE(system->Current(), nullptr);
        auto* store = host->Settings();
        // The fallback -999 is a value no step expects, so a missing key can't pass for a stored 0
        // or -1.
        for (const auto& [key, value] : step.stored) EXPECT_EQ(store->GetInt(key, -999), value) << key;
    }
    // The next run resumes where this one stopped.
    const Step& last = s.steps.back();
    // Closes the first host before the second opens the same settings file. The pointer in system
    // must not be used after this.
    host.reset();
    auto again = content.OpenHost();
    GameLevelSystem* resumed = levels_test::ProgressionContent::LoadProgression(*again);
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->CurrentChapterIndex(), last.chapter);
    EXPECT_EQ(resumed->VirtualLevelIndexForUI(), last.virtualLevel);
}

// The scenario name becomes the test's suffix, so it must be unique and made of letters, digits
// and underscores; it also serves as the tag of the content folder.
INSTANTIATE_TEST_SUITE_P(Walks, LevelSystemTest, testing::ValuesIn(Scenarios()),
                         [](const auto& info) { return info.param.name; });

TEST(LevelSystemContentTest, EmptyChapterListAndEmptyChaptersAreRefusedByTheCheck) {
    levels_test::ProgressionContent content("empty", {2, 0}, 0, 0);
    auto host = content.OpenHost();
    GameLevelSystem* system = levels_test::ProgressionContent::LoadProgression(*host);
    ASSERT_NE(system, nullptr);
    const platform::Status check = system->Check();
    ASSERT_FALSE(check.Ok());
    EXPECT_NE(check.Errors()[0].message.find("at least one level"), std::string::npos);
    EXPECT_NE(check.Errors()[0].where.find("/fields/levels/1/levels"), std::string::npos);
    // Walking into the empty chapter never reads outside the content.
    system->ProceedToNextLevel();
    // The first call reached 0/1, the last level of chapter 0; this one crosses into the empty
    // chapter, where the position is 1/0 and there is no level to return.
    system->ProceedToNextLevel();
    EXPECT_EQ(system->CurrentChapterIndex(), 1);
    EXPECT_EQ(system->CurrentLevelIndexInChapter(), 0);
    EXPECT_EQ(system->Current(), nullptr);
}

// ResetChapter goes back to chapter 0 but keeps level index 4, which is outside a chapter of 2.
// The index is reported as it stands, while Current falls back to the chapter's last level, index
// 1, which is L2.
TEST(LevelSystemContentTest, CurrentAfterResetChapterBeyondChapterZeroReturnsALevel) {
    levels_test::ProgressionContent content("resetbeyond", {2, 5}, 0, 0);
    auto host = content.OpenHost();
    GameLevelSystem* system = levels_test::ProgressionContent::LoadProgression(*host);
    ASSERT_NE(system, nullptr);
    system->SetLevel(1, 4);
    system->ResetChapter();
    EXPECT_EQ(system->CurrentLevelIndexInChapter(), 4);
    ASSERT_NE(system->Current(), nullptr);
    EXPECT_EQ(system->Current()->Name(), "L2");  // the last level of chapter 0
}

}  // namespace

namespace {

/// Records every write the progression makes, as the calls reach the store.
class RecordingStore final : public platform::SettingsStore {
public:
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t d) const override {
        auto it = values.find(std::string(key));
        return it == values.end() ? d : it->second;
    }
    // Logged as a batch of one, so an operation that saved its keys one by one would show up as
    // several calls.
    void SetInt(std::string_view key, int32_t value) override {
        calls.push_back({{std::string(key), value}});
        values[std::string(key)] = value;
    }
    // However many keys it holds, a batch adds one entry to calls, with the keys in the order
    // given; the tests compare that order too.
    void SetInts(const std::vector<std::pair<std::string, int32_t>>& batch) override {
        calls.push_back(batch);
        for (const auto& [k, v] : batch) values[k] = v;
    }
    void DeleteKey(std::string_view key) override { values.erase(std::string(key)); }
    [[nodiscard]] bool HasKey(std::string_view key) const override { return values.count(std::string(key)) > 0; }
    std::map<std::string, int32_t> values;
    std::vector<std::vector<std::pair<std::string, int32_t>>> calls;
};

TEST(LevelSystemStoreTest, EachOperationSavesItsPositionInOneWrite) {
    levels_test::ProgressionContent content("batch", {2, 3}, 1, 0);
    GameHost::Options o;
    o.contentDir = content.Path();
    GameHost host(o);
    RecordingStore store;
    // Registered before the progression loads, because loading enables it and that already reads
    // and writes the store.
    const platform::ServiceRegistration served = host.GetWorld().RegisterService<platform::SettingsStore>(store);
    GameLevelSystem* system = levels_test::ProgressionContent::LoadProgression(host);
    ASSERT_NE(system, nullptr);
    using Batch = std::vector<std::pair<std::string, int32_t>>;
    ASSERT_EQ(store.calls.size(), 1u) << "the enable writes back all three keys at once";
    EXPECT_EQ(store.calls[0], (Batch{{"chapter", 0}, {"level", 0}, {"virtualLevel", 0}}));
    system->ProceedToNextLevel();
    system->ProceedToNextLevel();  // the chapter end: chapter, level and counter together
    ASSERT_EQ(store.calls.size(), 3u);
    EXPECT_EQ(store.calls[2], (Batch{{"chapter", 1}, {"level", 0}, {"virtualLevel", 2}}));
    system->SetLevel(0, 1);
    ASSERT_EQ(store.calls.size(), 4u);
    EXPECT_EQ(store.calls[3], (Batch{{"chapter", 0}, {"level", 1}, {"virtualLevel", 1}}));
}

TEST(LevelSystemStoreTest, TheSqliteStoreKeepsABatchWhole) {
    levels_test::ProgressionContent content("sqlitebatch", {1}, 0, 0);
    {
        auto opened = platform::SqliteSettingsStore::Open(content.StorePath());
        opened.store->SetInts({{"chapter", 4}, {"level", 7}, {"virtualLevel", 12}});
    }
    // A new handle on the file, so the values come from what was saved and not from the handle
    // that wrote them; -1 would mean a key was lost.
    auto reopened = platform::SqliteSettingsStore::Open(content.StorePath());
    EXPECT_EQ(reopened.store->GetInt("chapter", -1), 4);
    EXPECT_EQ(reopened.store->GetInt("level", -1), 7);
    EXPECT_EQ(reopened.store->GetInt("virtualLevel", -1), 12);
}

}  // namespace
