#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/events/GameEventBase.h"
#include "framework/events/TypedGameEvents.h"
#include "levels/Level.h"
#include "platform/core/DataAsset.h"
#include "platform/core/Result.h"

namespace platform {
class SettingsStore;
}

namespace ZentroGame::LevelSystem {

/// The level progression: chapters of levels, the position (chapter, level in chapter) and a display counter that
/// keeps counting after play wraps to the restart point. The position is stored at every change and read back when
/// the asset is enabled; the chapter index is restored before the level index, so a stored level of a longer chapter
/// comes back as stored. The writes of one operation are saved together when it returns (one transaction in the
/// SQLite store), so a crash never tears a position. Without a settings store the position lives in memory only.
class LevelSystem : public platform::DataAsset {
    RACER_OBJECT(LevelSystem, platform::DataAsset)

public:
    using Level = ZentroFramework::Game::LevelSystem::Level;

    /// One chapter: its levels in play order.
    struct SubLevel {
        RACER_STRUCT(SubLevel)
        std::vector<platform::Ref<Level>> levels;
        [[nodiscard]] const std::vector<platform::Ref<Level>>& Levels() const { return levels; }
    };

    static constexpr const char* levelKey = "level";
    static constexpr const char* chapterKey = "chapter";
    static constexpr const char* virtualLevel = "virtualLevel";

    void OnEnable() override;

    /// Levels in the current chapter (0 for a chapter list that is empty).
    [[nodiscard]] virtual int LevelCountInChapter() const;
    [[nodiscard]] virtual int CurrentChapterIndex() const { return currentChapterIndex; }
    [[nodiscard]] virtual int CurrentLevelIndexInChapter() const { return currentLevelIndexInChapter; }
    /// The global level index: levels of the chapters before the current one plus the index in the chapter.
    [[nodiscard]] virtual int CurrentLevelIndex() const;
    [[nodiscard]] int VirtualLevelIndexForUI() const { return virtualLevelIndexForUI; }
    [[nodiscard]] int TotalLevelCount() const;
    [[nodiscard]] int ChapterCount() const { return static_cast<int>(levels.size()); }
    [[nodiscard]] const std::vector<SubLevel>& Chapters() const { return levels; }
    /// The level at the position; when the kept level index lies beyond the chapter (after `ResetChapter`), the
    /// chapter's last level; null only for content without levels, which validation refuses.
    [[nodiscard]] Level* Current() const;
    [[nodiscard]] int RestartChapterIndex() const { return restartChapterIndex; }
    [[nodiscard]] int RestartLevelIndex() const { return restartLevelIndex; }

    /// One level forward; after the last level of the last chapter, the restart point. Raises `onLevelPassed`
    /// (and `onChapterPassed` at a chapter end) with the new position, then counts the virtual level up.
    void ProceedToNextLevel();
    /// One level back; from the very first level, the restart point. Raises nothing.
    void ProceedToPreviousLevel();
    /// Level in chapter and virtual level to 0, then `onLevelsReset`.
    void ResetLevel();
    /// Chapter to 0, then `onChapterReset`; the level index and the virtual level stay.
    void ResetChapter();
    /// Jumps to (chapter, level), clamped, and sets the virtual level to the global level index. Raises nothing.
    void SetLevel(int chapter, int level);
    /// The (chapter, level in chapter) of a global level index, clamped to the content.
    [[nodiscard]] std::pair<int, int> PositionOfGlobalIndex(int globalIndex) const;

    /// Content errors of a progression: no chapters, an empty chapter, a missing level, a restart point outside.
    [[nodiscard]] platform::Status Check() const;

protected:
    std::vector<SubLevel> levels;
    platform::Ref<ZentroFramework::Events::GameEventBase<>> onLevelsReset;
    platform::Ref<ZentroFramework::Events::GameEventBase<>> onChapterReset;
    platform::Ref<ZentroFramework::Events::IntGameEvent> onLevelPassed;
    platform::Ref<ZentroFramework::Events::IntGameEvent> onChapterPassed;
    int32_t restartChapterIndex = 0;
    int32_t restartLevelIndex = 0;
    int32_t currentLevelIndexInChapter = 0;
    int32_t currentChapterIndex = 0;

private:
    /// Collects the store writes of one operation and saves them together when the outermost one ends, so a crash
    /// never leaves a chapter of one position beside the level of another.
    class StoreBatch;
    void Save(const char* key, int value);
    void WriteLevelIndexInChapter(int value);
    void WriteChapterIndex(int value);
    void WriteVirtualLevel(int value);
    void SetVirtualLevel();
    [[nodiscard]] int GlobalIndexOfFields() const;
    [[nodiscard]] platform::SettingsStore* Store() const;

    int32_t virtualLevelIndexForUI = 0;
    int batchDepth_ = 0;
    std::vector<std::pair<std::string, int32_t>> pendingWrites_;
};

/// The game's progression asset; it adds nothing to `LevelSystem`.
class GameLevelSystem final : public LevelSystem {
    RACER_OBJECT(GameLevelSystem, LevelSystem)
};

}  // namespace ZentroGame::LevelSystem
