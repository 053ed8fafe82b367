// The shipped start and result screens, run headless in the real Game and Level1 scenes: what the UI would draw
// before the race, once it runs, after a win or a loss, and the fresh race their buttons start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/events/GameEventBase.h"
#include "host/GameHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/SceneManager.h"
#include "platform/core/FindComponents.h"
#include "platform/core/Scene.h"
#include "platform/log/Logger.h"
#include "platform/physics/Collider.h"
#include "platform/screen/Screen.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiScene.h"
#include "race/GameManager.h"
#include "race/RaceRestarter.h"
#include "racers/AIPlayer.h"
#include "racers/Finish.h"
#include "racers/Player.h"

namespace {

class GameScreensTest : public ::testing::Test {
protected:
    GameScreensTest() : GameScreensTest(GameHost::Mode::Headless) {}
    explicit GameScreensTest(GameHost::Mode mode) : game(Options(mode)) {}
    static GameHost::Options Options(GameHost::Mode mode) {
        GameHost::Options o;
        o.mode = mode;
        o.contentDir = RACER_CONTENT_DIR;
        o.settingsInMemory = true;
        return o;
    }
    void SetUp() override {
        const platform::Status load = game.LoadLevel(1);
        for (const auto& e : load.Errors()) ADD_FAILURE() << e.ToString();
        ASSERT_TRUE(load.Ok());
        Frames(2);
    }
    void Frames(int n) { game.GetWorld().RunFrames(n, 1.0f / 60.0f); }
    [[nodiscard]] std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const auto& item : platform::CollectUiScene(game.GetWorld(), screen))
            if (item.kind == platform::UiDrawItem::Kind::Text) out.push_back(item.text);
        return out;
    }
    [[nodiscard]] bool Shows(const std::string& text) {
        auto t = Texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    void Raise(const char* eventPath) {
        platform::content::ContentErrors errors;
        auto* e = game.Loader().LoadAsset<ZentroFramework::Events::GameEventBase<>>(eventPath, errors);
        ASSERT_NE(e, nullptr) << eventPath;
        e->Raise();
    }

    GameHost game;
    platform::Screen screen;
};

TEST_F(GameScreensTest, StartScreenAsksForATapAndLeavesWhenTheRaceStarts) {
    EXPECT_TRUE(Shows("Tap to start"));
    EXPECT_FALSE(Shows("You win!"));
    EXPECT_FALSE(Shows("You lose"));
    // The finger stays down for two frames before it is lifted, so the game gets to see the press.
    game.Touch().PressFinger(0, {360, 640});
    Frames(2);
    game.Touch().ReleaseFinger(0);
    Frames(1);
    EXPECT_FALSE(Shows("Tap to start"));
}

TEST_F(GameScreensTest, WinScreenFollowsTheWinAfterTheCelebration) {
    Raise("events/onGameWon");
    Frames(60);
    EXPECT_FALSE(Shows("You win!")) << "the crew dances and the camera circles first";
    Frames(40);
    EXPECT_TRUE(Shows("You win!"));
    EXPECT_TRUE(Shows("Next level"));
    EXPECT_FALSE(Shows("You lose"));
}

TEST_F(GameScreensTest, LossScreenOffersAnotherRace) {
    Raise("events/onGameLost");
    // 70 frames are about 1.17 s, so the loss screen must be up by then.
    Frames(70);
    EXPECT_TRUE(Shows("You lose"));
    EXPECT_TRUE(Shows("Race again"));
    EXPECT_FALSE(Shows("You win!"));
}

// The result screens' buttons, on the windowed host's services (scene manager, UI presses) without a window.
class GameRestartTest : public GameScreensTest {
protected:
    GameRestartTest() : GameScreensTest(GameHost::Mode::Windowed) {}
    template <typename T>
    T* Asset(const char* path) {
        platform::content::ContentErrors errors;
        return game.Loader().LoadAsset<T>(path, errors);
    }
    template <typename T>
    T* FirstIn(const char* sceneName) {
        platform::Scene* scene = game.GetWorld().FindScene(sceneName);
        if (!scene) return nullptr;
        for (const auto& root : scene->RootObjects()) {
            std::vector<T*> found;
            root->GetComponentsInChildren(found);
            if (!found.empty()) return found.front();
        }
        return nullptr;
    }
    void Tap(platform::Vec2 at) {
        game.Touch().PressFinger(0, at);
        Frames(2);
        game.Touch().ReleaseFinger(0);
        Frames(2);
    }
};

// On a notched screen the start and result screens' tints reach every edge: one that stopped at the safe area
// would draw a hard line across the screen below the notch and above the home bar.
TEST_F(GameRestartTest, ScreenTintsCoverTheNotchAndTheHomeBar) {
    ASSERT_NE(game.GetScreen(), nullptr);
    platform::Screen& notched = *game.GetScreen();
    notched.SetSafeAreaInsets({0, 34, 0, 80});
    struct Case {
        const char* event;  // null: the start screen
        int frames;
    };
    for (const Case c : {Case{nullptr, 2}, Case{"events/onGameWon", 100}, Case{"events/onGameLost", 70}}) {
        SCOPED_TRACE(c.event ? c.event : "start screen");
        if (c.event) Raise(c.event);
        Frames(c.frames);
        const platform::ScreenRect safe = notched.SafeArea();
        int tints = 0;
        for (const auto& item : platform::CollectUiScene(game.GetWorld(), notched)) {
            const bool screenWide = item.rect.width >= safe.width && item.rect.height >= safe.height;
            if (item.kind != platform::UiDrawItem::Kind::Rect || item.color.a <= 0 || !screenWide) continue;
            ++tints;
            EXPECT_EQ(item.rect.y, 0.0f) << item.source->Owner().Name();
            EXPECT_EQ(item.rect.height, static_cast<float>(notched.Height())) << item.source->Owner().Name();
        }
        EXPECT_GT(tints, 0) << "the screen shows a tint";
    }
}

// The loss screen says why on every race of a session, not only the first: "Race again" reloads the main scene a
// frame before the level, so the label must find the new race's player and finish line when they arrive.
TEST_F(GameRestartTest, EveryLossScreenSaysWhyNotOnlyTheFirstRacesOne) {
    auto* manager = Asset<ZentroGame::GameManager>("race/GameManager");
    ASSERT_NE(manager, nullptr);
    for (int race = 1; race <= 3; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        Tap({360, 640});
        ASSERT_TRUE(manager->IsGameStarted());
        Frames(30);
        Player* player = FirstIn<Player>("Level1");
        ASSERT_NE(player, nullptr);
        platform::Collider* obstacle = nullptr;
        for (auto* collider : platform::FindComponents<platform::Collider>(game.GetWorld()))
            if (!obstacle && collider->Owner().CompareTag("Obstacle")) obstacle = collider;
        ASSERT_NE(obstacle, nullptr) << "level 1 has obstacles";
        player->OnTriggerObstacle(*obstacle);  // nothing held yet: the hit loses the race
        ASSERT_TRUE(manager->IsGameEnded());
        Frames(100);
        ASSERT_TRUE(Shows("Race again"));
        EXPECT_TRUE(Shows("Out of parts")) << "the loss screen gives the reason";
        Tap({360, 200});  // Race again
        Frames(3);
        ASSERT_TRUE(Shows("Tap to start"));
    }
}

// The opponent's name tag floats above its crew; with that crew behind the player's, nearer the camera, the tag
// would cover the player's crew, so it fades out there and back in once the opponent is level or ahead.
TEST_F(GameRestartTest, TheOpponentsNameTagIsNotDrawnOverThePlayersCrew) {
    AIPlayer* ai = FirstIn<AIPlayer>("Level1");
    Player* player = FirstIn<Player>("Level1");
    ASSERT_NE(ai, nullptr);
    ASSERT_NE(player, nullptr);
    const std::string name = ai->CurrentProperty().Name;
    ASSERT_FALSE(name.empty()) << "the shipped opponents have names";
    Tap({360, 640});
    Frames(60);  // racing: the camera follows the player
    struct Case {
        const char* where;
        float dz;  // the opponent's place along the track from the player's
        bool drawn;
    };
    for (const Case c : {Case{"level", 0, true}, Case{"behind", -2, false}, Case{"just behind", -0.5f, true},
                         Case{"ahead", 6, true}, Case{"behind again", -1.8f, false}}) {
        SCOPED_TRACE(c.where);
        // Along the track only: the follower keeps the opponent in its lane 2.5 m to the side, which leaves the
        // portrait view at the side once the crew is much more than 2 m behind the player's.
        for (int frame = 0; frame < 20; ++frame) {  // held there while the fade runs its course
            const platform::Vec3 at = player->Owner().Position();
            ai->Owner().SetPosition({at.x, at.y, at.z + c.dz});
            Frames(1);
        }
        float alpha = 0;
        for (const auto& item : platform::CollectUiScene(game.GetWorld(), *game.GetScreen()))
            if (item.text == name) alpha = std::max(alpha, item.color.a);
        EXPECT_EQ(alpha > 0.5f, c.drawn) << "the name's alpha " << alpha;
    }
}

// The start screen says which level the tap starts: after a win and "Next level" it is the next one, after a loss
// and "Race again" the same one, while the HUD's own level label still waits for the race.
TEST_F(GameRestartTest, TheStartScreenNamesTheLevelItStarts) {
    auto* manager = Asset<ZentroGame::GameManager>("race/GameManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(Shows("LEVEL 1"));
    struct Case {
        bool win;
        const char* badge;
    };
    for (const Case c : {Case{true, "LEVEL 2"}, Case{false, "LEVEL 2"}, Case{true, "LEVEL 3"}}) {
        SCOPED_TRACE(c.badge);
        Tap({360, 640});
        ASSERT_TRUE(manager->IsGameStarted());
        EXPECT_FALSE(Shows("LEVEL 1") || Shows("LEVEL 2")) << "the badge leaves with the start screen";
        Frames(30);
        if (c.win) manager->WinGame();
        else manager->LoseGame();
        Frames(100);
        Tap({360, 200});  // Next level or Race again
        Frames(3);
        ASSERT_TRUE(Shows("Tap to start"));
        EXPECT_TRUE(Shows(c.badge));
        EXPECT_FALSE(Shows(std::string("Level ") + c.badge[6])) << "the HUD waits for the race";
    }
}

TEST_F(GameRestartTest, TheWinButtonMovesOnAndTheLossButtonRetriesTheLevel) {
    struct Case {
        bool win;
        const char* button;
        const char* fromScene;
        const char* toScene;
        const char* hudLevel;
    };
    // The result buttons sit at the bottom middle of the screen, below the crew: 200 pixels up.
    const platform::Vec2 buttonAt{360, 200};
    auto* manager = Asset<ZentroGame::GameManager>("race/GameManager");
    auto* started = Asset<ZentroFramework::Events::GameEventBase<>>("events/onGameStarted");
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(started, nullptr);
    // The win moves the progression on to Level2; the loss there races Level2 again.
    for (const Case& c : {Case{true, "Next level", "Level1", "Level2", "Level 2"},
                          Case{false, "Race again", "Level2", "Level2", "Level 2"}}) {
        SCOPED_TRACE(c.button);
        Tap({360, 640});
        ASSERT_TRUE(manager->IsGameStarted());
        Frames(120);
        Player* oldPlayer = FirstIn<Player>(c.fromScene);
        ASSERT_NE(oldPlayer, nullptr);
        EXPECT_GT(oldPlayer->Owner().Position().z, 1.0f) << "the racer has driven off the start";
        if (c.win) manager->WinGame();
        else manager->LoseGame();
        Frames(100);
        ASSERT_TRUE(Shows(c.button));

        Tap(buttonAt);
        Frames(3);
        EXPECT_TRUE(Shows("Tap to start"));
        EXPECT_FALSE(Shows(c.button));
        EXPECT_FALSE(Shows(c.hudLevel)) << "the HUD waits for the race";
        ASSERT_NE(game.GetWorld().FindScene("Game"), nullptr);
        ASSERT_NE(game.GetWorld().FindScene(c.toScene), nullptr);
        EXPECT_EQ(game.GetWorld().Scenes().size(), 2u) << "the old scenes are gone";
        Player* player = FirstIn<Player>(c.toScene);
        ASSERT_NE(player, nullptr);
        EXPECT_NEAR(player->Owner().Position().z, 0.0f, 0.5f) << "back on the start line";
        const Finish* finish = FirstIn<Finish>(c.toScene);
        ASSERT_NE(finish, nullptr);
        EXPECT_FALSE(finish->IsTriggered());
        EXPECT_EQ(Asset<ZentroGame::GameManager>("race/GameManager"), manager) << "data assets survive the reload";
        EXPECT_EQ(Asset<ZentroFramework::Events::GameEventBase<>>("events/onGameStarted"), started);
    }
    Tap({360, 640});
    EXPECT_TRUE(manager->IsGameStarted()) << "the fresh race starts on a tap";
    EXPECT_TRUE(Shows("Level 2"));
}

TEST_F(GameRestartTest, FreeRoamOpensFromTheStartScreenAndBackReturnsToARaceReadyToStart) {
    // The start screen's Free roam button sits 55 pixels up at the bottom middle; Back 125 x 70 from the top left.
    const platform::Vec2 freeRoamAt{360, 55};
    const platform::Vec2 backAt{125, 1280 - 70};
    auto* manager = Asset<ZentroGame::GameManager>("race/GameManager");
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(Shows("Free roam"));
    Tap(freeRoamAt);
    Frames(3);
    EXPECT_FALSE(manager->IsGameStarted()) << "the button's press does not start the race";
    ASSERT_NE(game.GetWorld().FindScene("FreeRoam"), nullptr);
    EXPECT_EQ(game.GetWorld().FindScene("Game"), nullptr);
    EXPECT_EQ(game.GetWorld().FindScene("Level1"), nullptr);
    EXPECT_TRUE(Shows("Tap to walk around"));
    EXPECT_FALSE(Shows("Tap to start"));

    Tap({360, 640});  // walk: free roam's own start
    EXPECT_FALSE(Shows("Tap to walk around"));
    EXPECT_TRUE(Shows("< Back")) << "the way back stays while walking";
    Tap(backAt);
    Frames(3);
    ASSERT_NE(game.GetWorld().FindScene("Game"), nullptr);
    ASSERT_NE(game.GetWorld().FindScene("Level1"), nullptr);
    EXPECT_EQ(game.GetWorld().FindScene("FreeRoam"), nullptr);
    EXPECT_TRUE(Shows("Tap to start"));
    EXPECT_FALSE(manager->IsGameStarted()) << "a fresh race waits for its tap";
    Frames(60);
    Player* player = FirstIn<Player>("Level1");
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR(player->Owner().Position().z, 0.0f, 0.5f) << "the racer stays on the start line until the tap";
    Tap({360, 640});
    EXPECT_TRUE(manager->IsGameStarted());
    EXPECT_TRUE(Shows("Level 1"));
}

// Uses the base fixture, which creates no SceneManager, so the restart has nothing to reload the
// scenes with.
TEST_F(GameScreensTest, RestartWithoutASceneManagerChangesNothing) {
    auto* restarter = game.GetWorld().FindScene("Game")->Find("ResultScreens")->GetComponent<RaceRestarter>();
    ASSERT_NE(restarter, nullptr);
    // The capture must exist before the restart is asked for, or the message would be missed.
    platform::LogCapture log;
    restarter->RestartRace();
    // A few frames pass so that a reload put off to a later frame would show up in the checks
    // below.
    Frames(3);
    EXPECT_TRUE(log.Contains("no scene manager"));
    EXPECT_NE(game.GetWorld().FindScene("Level1"), nullptr);
    EXPECT_TRUE(Shows("Tap to start"));
}

}  // namespace
