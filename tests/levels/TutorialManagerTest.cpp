#include "levels/TutorialManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/settings/MemorySettingsStore.h"

using ZentroFramework::Game::Level::TutorialData;
using ZentroFramework::Game::Level::TutorialManager;

namespace {

// A tutorial list of three (two on the first level, one on the second) over a real store, with the loaded level
// scene chosen per test; each play is journalled by name.
struct TutorialRig {
    TutorialRig() {
        for (auto [level, name] :
             std::vector<std::pair<int, std::string>>{{0, "steer"}, {0, "tap"}, {1, "build_car"}}) {
            TutorialData t;
            t.level = level;
            t.tutorialName = name;
            t.onTutorialShowed.AddListener([this, name = name] {
                played.push_back(name + (store.HasKey("tutorial_" + name) ? " (key already written)" : ""));
            });
            manager.Tutorials().push_back(std::move(t));
        }
    }
    void OnLevel(int number) {
        if (scene) world.UnloadScene(*scene);
        scene = &world.CreateScene("Level" + std::to_string(number), number);
    }

    std::vector<std::string> played;
    platform::World world;
    platform::MemorySettingsStore store;
    platform::ServiceRegistration storeService = world.RegisterService<platform::SettingsStore>(store);
    TutorialManager& manager = world.Assets().Create<TutorialManager>("Tutorials");
    platform::Scene* scene = nullptr;
};

}  // namespace

TEST(TutorialManagerTest, EachTutorialOfTheCurrentLevelPlaysOnceInListOrderBeforeItsKeyIsWritten) {
    struct Visit {
        int levelNumber;
        std::vector<std::string> plays;
    };
    const std::vector<Visit> visits = {
        {1, {"steer", "tap"}}, {1, {}}, {2, {"build_car"}}, {3, {}}, {2, {}}, {1, {}},
    };
    TutorialRig rig;
    for (const Visit& v : visits) {
        rig.played.clear();
        rig.OnLevel(v.levelNumber);
        rig.manager.Show();
        EXPECT_EQ(rig.played, v.plays) << "on level " << v.levelNumber;
    }
    EXPECT_EQ(rig.store.GetInt("tutorial_steer", 0), 1);
    EXPECT_EQ(rig.store.GetInt("tutorial_build_car", 0), 1);
    EXPECT_FALSE(rig.store.HasKey("steer")) << "the key is prefixed, never the bare name";
}

TEST(TutorialManagerTest, OnlyAStoredOneCountsAsPlayed) {
    struct Case {
        int32_t stored;
        bool plays;
    };
    for (const Case& c : std::vector<Case>{{1, false}, {0, true}, {2, true}, {-1, true}}) {
        TutorialRig rig;
        rig.store.SetInt("tutorial_steer", c.stored);
        rig.OnLevel(1);
        rig.manager.Show();
        const bool steered = !rig.played.empty() && rig.played.front() == "steer (key already written)";
        EXPECT_EQ(steered, c.plays) << c.stored;
        EXPECT_EQ(rig.store.GetInt("tutorial_steer", 0), 1);
    }
}

TEST(TutorialManagerTest, ResetForgetsTheListedTutorialsOnlyAndTheyPlayAgain) {
    TutorialRig rig;
    rig.store.SetInt("tutorial_retired", 1);
    rig.OnLevel(1);
    rig.manager.Show();
    rig.manager.ResetTutorials();
    EXPECT_FALSE(rig.store.HasKey("tutorial_steer"));
    EXPECT_FALSE(rig.store.HasKey("tutorial_tap"));
    EXPECT_TRUE(rig.store.HasKey("tutorial_retired")) << "a key no longer listed is left alone";
    rig.played.clear();
    rig.manager.Show();
    EXPECT_EQ(rig.played, (std::vector<std::string>{"steer", "tap"}));
}

TEST(TutorialManagerTest, WithoutALoadedLevelNothingPlays) {
    TutorialRig rig;
    rig.world.CreateScene("Game", 0);
    rig.manager.Show();
    EXPECT_TRUE(rig.played.empty());
    EXPECT_EQ(rig.manager.CurrentLevelIndex(), -1);
}
