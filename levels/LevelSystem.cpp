/*
 * Keeps the position in a list of chapters as two indexes plus a separate display counter, and
 * queues changes to them for the settings store. Each move goes through the Write methods, which
 * set a field and queue its key, while a StoreBatch opened at the top of the operation holds the
 * queue until the outermost batch ends. The chapter has to be written before the level, because
 * the level's clamp measures whichever chapter is current at that moment. Global indexes are
 * derived by summing chapter lengths.
 */
#include "levels/LevelSystem.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"

namespace ZentroGame::LevelSystem {

RACER_DEFINE_TYPE(ZentroGame::LevelSystem::LevelSystem::SubLevel, "LevelSystem.SubLevel") {
    type.Field("levels", &SubLevel::levels);
}

RACER_DEFINE_TYPE(ZentroGame::LevelSystem::LevelSystem, "LevelSystem") {
    // The chapter list alone is marked required; the four events may stay unset, so each Raise
    // below is guarded by a null check.
    type.Field("levels", &LevelSystem::levels).Required();
    type.Field("onLevelsReset", &LevelSystem::onLevelsReset);
    type.Field("onChapterReset", &LevelSystem::onChapterReset);
    type.Field("onLevelPassed", &LevelSystem::onLevelPassed);
    type.Field("onChapterPassed", &LevelSystem::onChapterPassed);
    type.Field("restartChapterIndex", &LevelSystem::restartChapterIndex);
    type.Field("restartLevelIndex", &LevelSystem::restartLevelIndex);
    type.Operation("ProceedToNextLevel", &LevelSystem::ProceedToNextLevel);
    type.Operation("ProceedToPreviousLevel", &LevelSystem::ProceedToPreviousLevel);
    type.Operation("ResetLevel", &LevelSystem::ResetLevel);
    type.Operation("ResetChapter", &LevelSystem::ResetChapter);
    type.Operation("SetLevel", &LevelSystem::SetLevel);
}

RACER_DEFINE_TYPE(ZentroGame::LevelSystem::GameLevelSystem, "GameLevelSystem") {}

namespace {

/// Low bound first: with an empty range (hi < lo) the result is lo, never an index before the first.
int Clamp(int v, int lo, int hi) {
    if (v < lo) return lo;
    // For an empty chapter the range is 0 to -1: v = 0 passes the first test, exceeds -1 here and
    // comes back as 0.
    if (v > hi) return hi < lo ? lo : hi;
    return v;
}

}  // namespace

// Scope guard around one operation. Batches nest by depth: an event handler that calls another
// operation opens an inner batch, whose writes join the outer queue and are stored with it.
class LevelSystem::StoreBatch {
public:
    explicit StoreBatch(LevelSystem& system) : system_(system) { ++system_.batchDepth_; }
    ~StoreBatch() {
        if (--system_.batchDepth_ > 0 || system_.pendingWrites_.empty()) return;
        if (platform::SettingsStore* store = system_.Store()) store->SetInts(system_.pendingWrites_);
        system_.pendingWrites_.clear();
    }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    LevelSystem& system_;
};

void LevelSystem::Save(const char* key, int value) {
    if (!Store()) return;
    // A later write of the same key within the batch replaces the earlier one.
    for (auto& [k, v] : pendingWrites_)
        if (k == key) {
            v = value;
            return;
        }
    pendingWrites_.emplace_back(key, value);
    if (batchDepth_ == 0) {
        Store()->SetInts(pendingWrites_);
        pendingWrites_.clear();
    }
}

platform::SettingsStore* LevelSystem::Store() const {
    return GetWorld() ? GetWorld()->Service<platform::SettingsStore>() : nullptr;
}

void LevelSystem::OnEnable() {
    const StoreBatch batch(*this);
    const platform::SettingsStore* store = Store();
    // All three values are read before the first write, and a missing key or store gives 0, the
    // first level of the first chapter.
    const int level = store ? store->GetInt(levelKey, 0) : 0;
    const int chapter = store ? store->GetInt(chapterKey, 0) : 0;
    const int virtualIndex = store ? store->GetInt(virtualLevel, 0) : 0;
    // Chapter first: the level's clamp then uses the length of the chapter it belongs to.
    WriteChapterIndex(chapter);
    WriteLevelIndexInChapter(level);
    WriteVirtualLevel(virtualIndex);
}

int LevelSystem::LevelCountInChapter() const {
    if (currentChapterIndex < 0 || currentChapterIndex >= ChapterCount()) return 0;
    return static_cast<int>(levels[static_cast<size_t>(currentChapterIndex)].levels.size());
}

// With chapters of 3, 5 and 4 levels, chapter 2 level 1 gives 3 + 5 + 1 = 9. Reads the fields
// directly, not the virtual getters that a subclass may override.
int LevelSystem::GlobalIndexOfFields() const {
    int sum = 0;
    for (int c = 0; c < currentChapterIndex && c < ChapterCount(); ++c)
        sum += static_cast<int>(levels[static_cast<size_t>(c)].levels.size());
    return sum + currentLevelIndexInChapter;
}

int LevelSystem::CurrentLevelIndex() const { return GlobalIndexOfFields(); }

int LevelSystem::TotalLevelCount() const {
    int sum = 0;
    for (const SubLevel& chapter : levels) sum += static_cast<int>(chapter.levels.size());
    return sum;
}

LevelSystem::Level* LevelSystem::Current() const {
    const int chapter = CurrentChapterIndex();
    if (chapter < 0 || chapter >= ChapterCount()) return nullptr;
    const auto& list = levels[static_cast<size_t>(chapter)].levels;
    // Must come before the clamp: std::clamp is undefined when its upper bound lies below the
    // lower one, as -1 would here.
    if (list.empty()) return nullptr;
    const int level = std::clamp(CurrentLevelIndexInChapter(), 0, static_cast<int>(list.size()) - 1);
    return list[static_cast<size_t>(level)].Get();
}

void LevelSystem::WriteLevelIndexInChapter(int value) {
    currentLevelIndexInChapter = Clamp(value, 0, LevelCountInChapter() - 1);
    Save(levelKey, value);
}

void LevelSystem::WriteChapterIndex(int value) {
    currentChapterIndex = Clamp(value, 0, ChapterCount() - 1);
    Save(chapterKey, value);
}

// Not clamped, since the counter may run past the number of levels once play has wrapped.
void LevelSystem::WriteVirtualLevel(int value) {
    virtualLevelIndexForUI = value;
    Save(virtualLevel, value);
}

void LevelSystem::SetVirtualLevel() { WriteVirtualLevel(GlobalIndexOfFields()); }

void LevelSystem::ProceedToNextLevel() {
    const StoreBatch batch(*this);
    // With chapters of 3 and 5 levels, from (0, 2) the sum 2 + 1 equals 3 and chapter 0 is not the
    // last, so play moves to (1, 0); from (1, 4) it goes to the restart point.
    if (CurrentLevelIndexInChapter() + 1 == LevelCountInChapter()) {
        if (CurrentChapterIndex() + 1 == ChapterCount()) {
            WriteChapterIndex(restartChapterIndex);
            WriteLevelIndexInChapter(restartLevelIndex);
        } else {
            WriteChapterIndex(CurrentChapterIndex() + 1);
            WriteLevelIndexInChapter(0);
        }
        // Handlers see the new indexes but still the old virtual level, and this operation's
        // writes reach the store only when the outermost batch ends.
        if (onLevelPassed) onLevelPassed->Raise(CurrentLevelIndexInChapter());
        if (onChapterPassed) onChapterPassed->Raise(CurrentChapterIndex());
    } else {
        WriteLevelIndexInChapter(CurrentLevelIndexInChapter() + 1);
        if (onLevelPassed) onLevelPassed->Raise(CurrentLevelIndexInChapter());
    }
    WriteVirtualLevel(virtualLevelIndexForUI + 1);
}

void LevelSystem::ProceedToPreviousLevel() {
    const StoreBatch batch(*this);
    if (CurrentLevelIndexInChapter() != 0) {
        WriteLevelIndexInChapter(CurrentLevelIndexInChapter() - 1);
    } else if (CurrentChapterIndex() != 0) {
        WriteChapterIndex(CurrentChapterIndex() - 1);
        // LevelCountInChapter already measures the chapter written above: stepping back from (1,
        // 0) into a chapter of 3 levels lands on index 2.
        WriteLevelIndexInChapter(LevelCountInChapter() - 1);
    } else {
        WriteChapterIndex(restartChapterIndex);
        WriteLevelIndexInChapter(restartLevelIndex);
    }
    WriteVirtualLevel(virtualLevelIndexForUI - 1);
}

void LevelSystem::ResetLevel() {
    const StoreBatch batch(*this);
    WriteLevelIndexInChapter(0);
    WriteVirtualLevel(0);
    if (onLevelsReset) onLevelsReset->Raise();
}

void LevelSystem::ResetChapter() {
    const StoreBatch batch(*this);
    WriteChapterIndex(0);
    if (onChapterReset) onChapterReset->Raise();
}

void LevelSystem::SetLevel(int chapter, int level) {
    const StoreBatch batch(*this);
    WriteChapterIndex(chapter);
    WriteLevelIndexInChapter(level);
    // Comes last because it sums from the clamped fields: with chapters of 3 and 5 levels,
    // SetLevel(1, 9) lands on (1, 4) and a virtual level of 7.
    SetVirtualLevel();
}

// Takes each chapter's length off until the rest fits. With 3, 5 and 4 levels, 9 becomes 6, then
// 1, giving (2, 1); 12 runs out of chapters and gives the last level, (2, 3). Empty chapters are
// passed over, as no remainder is below 0.
std::pair<int, int> LevelSystem::PositionOfGlobalIndex(int globalIndex) const {
    int remaining = std::max(0, globalIndex);
    for (int c = 0; c < ChapterCount(); ++c) {
        const int count = static_cast<int>(levels[static_cast<size_t>(c)].levels.size());
        if (remaining < count) return {c, remaining};
        remaining -= count;
    }
    if (ChapterCount() == 0) return {0, 0};
    const int last = ChapterCount() - 1;
    return {last, std::max(0, static_cast<int>(levels.back().levels.size()) - 1)};
}

platform::Status LevelSystem::Check() const {
    const std::string where = Path().empty() ? Name() : "content/assets/" + Path() + ".asset.json";
    platform::Diagnostics errors;
    if (levels.empty())
        errors.push_back({platform::ErrorCode::ContentInvalid, where + "#/fields/levels",
                          "expected at least one chapter in the level progression"});
    for (size_t c = 0; c < levels.size(); ++c) {
        const std::string pointer = where + "#/fields/levels/" + std::to_string(c) + "/levels";
        if (levels[c].levels.empty())
            errors.push_back(
                {platform::ErrorCode::ContentInvalid, pointer, "expected at least one level in the chapter"});
        // dynamic_cast yields null for an unset reference as well as for another level type, so
        // both are reported, at a pointer such as #/fields/levels/1/levels/0.
        for (size_t l = 0; l < levels[c].levels.size(); ++l)
            if (!dynamic_cast<const GameAssets::Scripts::Level::GameLevel*>(levels[c].levels[l].Get()))
                errors.push_back({platform::ErrorCode::ContentInvalid, pointer + "/" + std::to_string(l),
                                  "expected a GameLevel asset"});
    }
    if (errors.empty()) return {};
    return platform::Fail(std::move(errors));
}

}  // namespace ZentroGame::LevelSystem
