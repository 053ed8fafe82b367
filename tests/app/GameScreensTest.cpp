// The shipped start and result screens, run headless in the real Game and Level1 scenes: what the UI would draw
// before the race, once it runs, and after a win or a loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/events/GameEventBase.h"
#include "platform/content/ContentLoader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiScene.h"
#include "racers/sim/HeadlessGame.h"

namespace {

class GameScreensTest : public ::testing::Test {
protected:
    static HeadlessGame::Options Options() {
        HeadlessGame::Options o;
        o.contentDir = RACER_CONTENT_DIR;
        return o;
    }
    void SetUp() override {
        HeadlessGame::LevelLoad load = game.LoadLevel(1);
        for (const auto& e : load.errors) ADD_FAILURE() << e;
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

    HeadlessGame game{Options()};
    platform::Screen screen;
};

TEST_F(GameScreensTest, StartScreenAsksForATapAndLeavesWhenTheRaceStarts) {
    EXPECT_TRUE(Shows("Tap to start"));
    EXPECT_FALSE(Shows("You win!"));
    EXPECT_FALSE(Shows("You lose"));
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
    EXPECT_TRUE(Shows("Next race"));
    EXPECT_FALSE(Shows("You lose"));
}

TEST_F(GameScreensTest, LossScreenOffersAnotherRace) {
    Raise("events/onGameLost");
    Frames(70);
    EXPECT_TRUE(Shows("You lose"));
    EXPECT_TRUE(Shows("Race again"));
    EXPECT_FALSE(Shows("You win!"));
}

}  // namespace
