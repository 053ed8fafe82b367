/*
 * Checks which tutorials play on which level, and how the settings store remembers them. The rig
 * writes a tutorial list beside a small progression, opens a host on both and journals every
 * tutorial shown. A test moves the progression to a level, calls Show and compares the journal
 * with the expected names; several also look at the stored keys. Together they fix that the
 * progression's position decides, that only a stored 1 counts as played, and that a reset clears
 * the listed keys.
 */
#include "levels/TutorialManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentLoader.h"
#include "tests/levels/ProgressionContent.h"

using ZentroFramework::Game::Level::TutorialManager;

namespace {

// A progression of two chapters of two levels and a tutorial list of three (two on the first level, one on the
// second) in content, loaded by a host with a settings file; each play is journalled by name. `linked` says whether
// the list names the progression as its level system.
struct TutorialRig {
    explicit TutorialRig(bool linked = true) : content("tutorials", {2, 2}, 0, 0) {
        std::string list;
        for (auto [level, name] : std::vector<std::pair<int, std::string>>{{0, "steer"}, {0, "tap"}, {1, "build_car"}})
            list += std::string(list.empty() ? "" : ", ") + R"({"level": )" + std::to_string(level) +
                    R"(, "tutorialName": ")" + name + R"("})";
        std::filesystem::create_directories(std::filesystem::path(content.Path()) / "assets/tutorials");
        content.Write("assets/tutorials/Tutorials.asset.json",
                      R"({"format": 1, "type": "TutorialManager", "name": "Tutorials", "fields": {)" +
                          std::string(linked ? R"("levelSystem": {"asset": "levels/GameLevelSystem"}, )" : "") +
                          R"("tutorialData": [)" + list + "]}}");
        content.Write("scenes/Level1.scene.json", R"({"format": 1, "name": "Level1", "objects": []})");
        host = content.OpenHost();
        progression = levels_test::ProgressionContent::LoadProgression(*host);
        platform::content::ContentErrors errors;
        manager = host->Loader().LoadAsset<TutorialManager>("tutorials/Tutorials", errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        // A constructor can't use the ASSERT macros, which return from the function, so failures
        // are added by hand and each test checks manager before going on.
        if (!manager || !progression) {
            ADD_FAILURE() << "the tutorial list or the progression did not load";
            return;
        }
        // Bound by reference, so the listeners land on the manager's own entries. They capture
        // this, so a rig must stay where it was built.
        for (auto& t : manager->Tutorials()) {
            t.onTutorialShowed.AddListener([this, name = t.tutorialName] {
                // Notes whether the key exists at the moment of showing. A plain name in the
                // journal therefore proves that the key was not yet written when the tutorial was
                // shown.
                played.push_back(name + (Store().HasKey("tutorial_" + name) ? " (key already written)" : ""));
            });
        }
    }
    /// Moves the progression to a global level number from 1, as the level flow does.
    void OnLevel(int number) {
        // Level numbers start at 1 and global indices at 0: number 3 is index 2, which with two
        // chapters of two is chapter 1, level 0.
        const auto [chapter, inChapter] = progression->PositionOfGlobalIndex(number - 1);
        progression->SetLevel(chapter, inChapter);
    }
    [[nodiscard]] platform::SettingsStore& Store() { return *host->Settings(); }

    // Declared before the host so that it is destroyed after it, and the content object outlives
    // the host that uses its folder.
    levels_test::ProgressionContent content;
    std::unique_ptr<GameHost> host;
    ZentroGame::LevelSystem::GameLevelSystem* progression = nullptr;
    TutorialManager* manager = nullptr;
    std::vector<std::string> played;
};

}  // namespace

TEST(TutorialManagerTest, EachTutorialOfTheCurrentLevelPlaysOnceInListOrderBeforeItsKeyIsWritten) {
    struct Visit {
        int levelNumber;
        std::vector<std::string> plays;
    };
    // Level 1 is visited twice in a row and levels 2 and 1 again later, each time without a
    // replay; level 3 has no tutorial at all.
    const std::vector<Visit> visits = {
        {1, {"steer", "tap"}}, {1, {}}, {2, {"build_car"}}, {3, {}}, {2, {}}, {1, {}},
    };
    TutorialRig rig;
    ASSERT_NE(rig.manager, nullptr);
    for (const Visit& v : visits) {
        rig.played.clear();
        rig.OnLevel(v.levelNumber);
        rig.manager->Show();
        EXPECT_EQ(rig.played, v.plays) << "on level " << v.levelNumber;
    }
    EXPECT_EQ(rig.Store().GetInt("tutorial_steer", 0), 1);
    EXPECT_EQ(rig.Store().GetInt("tutorial_build_car", 0), 1);
    EXPECT_FALSE(rig.Store().HasKey("steer")) << "the key is prefixed, never the bare name";
}

TEST(TutorialManagerTest, TheLevelSystemsPositionDecidesNotTheNameOfTheLoadedScene) {
    struct Case {
        int levelNumber;
        std::vector<std::string> plays;
    };
    // The only level scene there is, "Level1", stays loaded while the progression moves.
    for (const Case& c : std::vector<Case>{{2, {"build_car"}}, {4, {}}, {1, {"steer", "tap"}}}) {
        TutorialRig rig;
        ASSERT_NE(rig.manager, nullptr);
        platform::content::ContentErrors errors;
        ASSERT_NE(rig.host->Loader().LoadScene("Level1", 1, errors), nullptr);
        rig.OnLevel(c.levelNumber);
        // The list is keyed by this index from 0, so build_car, listed for 1, belongs to level
        // number 2 even while scene Level1 is loaded.
        EXPECT_EQ(rig.manager->CurrentLevelIndex(), c.levelNumber - 1);
        rig.manager->Show();
        EXPECT_EQ(rig.played, c.plays) << "on level " << c.levelNumber << " with scene Level1 loaded";
    }
}

TEST(TutorialManagerTest, OnlyAStoredOneCountsAsPlayed) {
    struct Case {
        int32_t stored;
        bool plays;
    };
    for (const Case& c : std::vector<Case>{{1, false}, {0, true}, {2, true}, {-1, true}}) {
        TutorialRig rig;
        ASSERT_NE(rig.manager, nullptr);
        rig.Store().SetInt("tutorial_steer", c.stored);
        rig.OnLevel(1);
        rig.manager->Show();
        // The test wrote the key itself, so a played steer carries the suffix. With a stored 1
        // only tap plays and stands first, which makes this false.
        const bool steered = !rig.played.empty() && rig.played.front() == "steer (key already written)";
        EXPECT_EQ(steered, c.plays) << c.stored;
        EXPECT_EQ(rig.Store().GetInt("tutorial_steer", 0), 1);
    }
}

TEST(TutorialManagerTest, ResetForgetsTheListedTutorialsOnlyAndTheyPlayAgain) {
    TutorialRig rig;
    ASSERT_NE(rig.manager, nullptr);
    rig.Store().SetInt("tutorial_retired", 1);
    rig.OnLevel(1);
    rig.manager->Show();
    rig.manager->ResetTutorials();
    EXPECT_FALSE(rig.Store().HasKey("tutorial_steer"));
    EXPECT_FALSE(rig.Store().HasKey("tutorial_tap"));
    EXPECT_TRUE(rig.Store().HasKey("tutorial_retired")) << "a key no longer listed is left alone";
    rig.played.clear();
    rig.manager->Show();
    EXPECT_EQ(rig.played, (std::vector<std::string>{"steer", "tap"}));
}

TEST(TutorialManagerTest, WithoutALevelSystemNothingPlaysEvenWithALevelSceneLoaded) {
    TutorialRig rig(false);
    ASSERT_NE(rig.manager, nullptr);
    platform::content::ContentErrors errors;
    ASSERT_NE(rig.host->Loader().LoadScene("Level1", 1, errors), nullptr);
    rig.manager->Show();
    EXPECT_TRUE(rig.played.empty());
    // The index is -1 without a level system; the tutorials are listed by indices from 0, so none
    // can match it.
    EXPECT_EQ(rig.manager->CurrentLevelIndex(), -1);
}
