/*
 * Tests the race HUD in two settings. The first fixture builds a small world by hand, with the
 * panel in one scene and the racer and finish line in another, and checks the level label, the
 * rank and the progress fill against chosen positions. The second loads the shipped content
 * through the game host, starts a race by touch and looks for the HUD's texts among the drawn UI
 * items. Winning the race through its manager then has to take the HUD away.
 */
#include "economy/InGamePanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/GameHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/reflect/FieldAccess.h"
#include "platform/screen/Screen.h"
#include "platform/ui/UiScene.h"
#include "race/GameManager.h"
#include "racers/Finish.h"
#include "racers/Player.h"

using GameAssets::Scripts::UI::InGamePanel;
using platform::SceneObject;

namespace {

// A main scene with the HUD and a level scene with a player racer at z = 0 and a finish line at z = 440.
class InGamePanelTest : public ::testing::Test {
protected:
    static constexpr float kFinishZ = 440.0f;

    void SetUp() override {
        platform::Scene& main = world.CreateScene("Game", 0);
        platform::Scene& level = world.CreateScene("Level3", 3);
        level.CreateRoot("FinishLine").AddComponent<Finish>();
        level.Find("FinishLine")->SetPosition({0, 0, kFinishZ});
        playerRoot = &level.CreateRoot("PlayerRacer");
        playerRoot->AddComponent<Player>();
        hud = &main.CreateRoot("InGameHud");
        // Inactive through the set-up, so the panel first wakes in Show, after its fields are set
        // and the test has arranged the scenes.
        hud->SetActive(false);
        panel = &hud->AddComponent<InGamePanel>();
        levelText = &hud->CreateChild("Level").AddComponent<platform::Text>();
        rankText = &hud->CreateChild("Rank").AddComponent<platform::Text>();
        bar = &hud->CreateChild("Progress").AddComponent<platform::Image>();
        bar->SetImageType(platform::Image::Type::Filled);
        platform::FieldAccess fields(*panel);
        EXPECT_TRUE(fields.Set("levelText", levelText).Ok());
        EXPECT_TRUE(fields.Set("rankText", rankText).Ok());
        EXPECT_TRUE(fields.Set("progressbar", bar).Ok());
    }
    void Show() {
        hud->SetActive(true);
        // Gives the panel an update after activation, so the tests read what it wrote and not the
        // components' initial values.
        world.Frame(1.0f / 60.0f);
    }

    platform::World world;
    SceneObject* playerRoot = nullptr;
    SceneObject* hud = nullptr;
    InGamePanel* panel = nullptr;
    platform::Text* levelText = nullptr;
    platform::Text* rankText = nullptr;
    platform::Image* bar = nullptr;
};

TEST_F(InGamePanelTest, FindsTheRacerAndTheLineAndNamesTheLoadedLevel) {
    Show();
    EXPECT_NE(panel->FoundFinish(), nullptr);
    EXPECT_NE(panel->FoundPlayer(), nullptr);
    EXPECT_EQ(levelText->GetText(), "Level 3");
    EXPECT_EQ(rankText->GetText(), "1st") << "with no AI racer the player leads";
}

TEST_F(InGamePanelTest, ProgressFollowsThePlayerEveryFrameClampedToTheTrack) {
    struct Case {
        float playerZ;
        float fill;
    };
    // With the player at 0 when the HUD appears, the fill is z / 440 held between 0 and 1: 110
    // gives 0.25, 470 is capped at 1 and -10 is raised to 0.
    const std::vector<Case> cases = {{0.0f, 0.0f},          {kFinishZ / 2, 0.5f}, {kFinishZ, 1.0f},
                                     {kFinishZ + 30, 1.0f}, {-10.0f, 0.0f},       {110.0f, 0.25f}};
    Show();
    for (const Case& c : cases) {
        // The x and y offsets must not count; progress is measured along z alone.
        playerRoot->SetPosition({2.0f, 1.0f, c.playerZ});
        world.Frame(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(bar->FillAmount(), c.fill) << "player at z = " << c.playerZ;
    }
}

TEST_F(InGamePanelTest, AFinishLineNotAheadOfTheStartGivesAnEmptyBar) {
    // The finish is level with or behind the start, so the track length is zero or negative and
    // cannot serve as a divisor.
    for (float finishZ : {0.0f, -50.0f}) {
        world.FindScene("Level3")->Find("FinishLine")->SetPosition({0, 0, finishZ});
        playerRoot->SetPosition({0, 0, 20});
        Show();
        EXPECT_EQ(bar->FillAmount(), 0.0f) << "finish at z = " << finishZ;
        // Hidden again so that the next pass's Show activates the panel afresh with the moved
        // line.
        hud->SetActive(false);
    }
}

TEST_F(InGamePanelTest, WithoutALevelSceneTheFirstLevelIsShown) {
    // The racer and the finish line live in this scene, so both disappear with it.
    world.UnloadScene(*world.FindScene("Level3"));
    // A value other than 0 or 1 tells an untouched bar from one that was written empty or full.
    bar->SetFillAmount(0.3f);
    Show();
    EXPECT_EQ(levelText->GetText(), "Level 1");
    EXPECT_EQ(panel->FoundPlayer(), nullptr);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.3f) << "nothing to measure, the bar stays as it was";
}

TEST(InGamePanelFormat, LevelLabelCountsFromOne) {
    EXPECT_EQ(InGamePanel::LevelLabel(1), "Level 1");
    EXPECT_EQ(InGamePanel::LevelLabel(42), "Level 42");
}

// The shipped HUD in the real Game and Level1 scenes.
class InGameHudContentTest : public ::testing::Test {
protected:
    static GameHost::Options Options() {
        GameHost::Options o;
        o.contentDir = RACER_CONTENT_DIR;
        return o;
    }
    void SetUp() override {
        const platform::Status load = game.LoadLevel(1);
        // Lists the load errors before the assertion below, which would end the set-up without
        // naming them.
        for (const auto& e : load.Errors()) ADD_FAILURE() << e.ToString();
        ASSERT_TRUE(load.Ok());
        Frames(2);
    }
    void Frames(int n) { game.GetWorld().RunFrames(n, 1.0f / 60.0f); }
    [[nodiscard]] bool Shows(const std::string& text) {
        // Searches what would be drawn instead of the text components, so a label on a hidden HUD
        // does not count as shown.
        for (const auto& item : platform::CollectUiScene(game.GetWorld(), screen))
            if (item.kind == platform::UiDrawItem::Kind::Text && item.text == text) return true;
        return false;
    }
    [[nodiscard]] const platform::Image* ProgressFill() {
        SceneObject* hud =
            game.GetWorld().FindScene("Game")->Find("InGameHud/SafeFrame/TopBar/ProgressBack/ProgressFill");
        // Yields null when the path does not lead to an object, which the test asserts on before
        // it reads the fill.
        return hud ? hud->GetComponent<platform::Image>() : nullptr;
    }

    GameHost game{Options()};
    platform::Screen screen;
};

TEST_F(InGameHudContentTest, ShowsWhileTheRaceRunsWithTheLevelRankAndProgress) {
    EXPECT_FALSE(Shows("Level 1")) << "hidden on the start screen";
    // The touch starts the race. The 120 frames after the release, two seconds of game time, let
    // the racer move off the start without reaching the finish.
    game.Touch().PressFinger(0, {360, 640});
    Frames(2);
    game.Touch().ReleaseFinger(0);
    Frames(120);
    EXPECT_TRUE(Shows("Level 1"));
    EXPECT_TRUE(Shows("1st"));
    const platform::Image* fill = ProgressFill();
    ASSERT_NE(fill, nullptr);
    EXPECT_GT(fill->FillAmount(), 0.0f) << "the racer has driven off the start";
    EXPECT_LT(fill->FillAmount(), 1.0f);

    platform::content::ContentErrors errors;
    // Fetched through the game's own loader, because ending the race on this manager has to reach
    // the HUD that is already running.
    auto* manager = game.Loader().LoadAsset<ZentroGame::GameManager>("race/GameManager", errors);
    ASSERT_NE(manager, nullptr);
    manager->WinGame();
    Frames(1);
    EXPECT_FALSE(Shows("Level 1")) << "the race has ended";
}

}  // namespace
