/*
 * Checks the rank text first as a plain comparison of two positions, player then AI, and then in a
 * running race against the racers' real positions. A tie counts as first place.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/InGamePanel.h"
#include "platform/ui/Text.h"
#include "racers/Finish.h"
#include "tests/racers/AIRaceFixture.h"

using ai_test::AIRaceScene;
using ai_test::RaceSetup;
using GameAssets::Scripts::UI::InGamePanel;

TEST(InGamePanelRankTest, SecondOnlyWhileTheAiIsStrictlyAhead) {
    EXPECT_EQ(InGamePanel::RankOf(10, 11), "2nd");
    EXPECT_EQ(InGamePanel::RankOf(10, 10), "1st");
    EXPECT_EQ(InGamePanel::RankOf(10, 9.5f), "1st");
    // The larger z leads below zero too: -0.5 is ahead of -1.
    EXPECT_EQ(InGamePanel::RankOf(-1, -0.5f), "2nd");
}

TEST(InGamePanelRankTest, TheHudFollowsTheRealAiPositionAsItOvertakes) {
    // The AI starts 2 behind; on foot its band easing pulls it a little above the walking speed, so it overtakes.
    RaceSetup setup;
    setup.playerX = -12;
    setup.aiZ = -2;
    AIRaceScene race(setup);
    ASSERT_NE(race.ai, nullptr);
    race.StartRace();
    race.Run(0.2f);
    platform::SceneObject* hud = race.Find("InGameHud");
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->ActiveSelf());
    const InGamePanel* panel = hud->GetComponent<InGamePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->FoundAIPlayer(), race.ai);
    const platform::Text* rank = hud->Find("SafeFrame/TopBar/Rank")->GetComponent<platform::Text>();
    bool sawFirst = false, sawSecond = false;
    // The limit of 1200 frames ends the test even if the race never does.
    for (int frame = 0; frame < 60 * 20 && !race.manager->IsGameEnded(); ++frame) {
        race.Frame();
        // Compared after the frame has run, so the panel must use the positions both racers ended
        // it with; a rank one frame old would fail at the overtake.
        const std::string expected = race.AiZ() > race.PlayerZ() ? "2nd" : "1st";
        ASSERT_EQ(rank->GetText(), expected) << "frame " << frame;
        sawFirst |= expected == "1st";
        sawSecond |= expected == "2nd";
    }
    // Without both ranks seen, a label that never changed could pass the loop.
    EXPECT_TRUE(sawFirst);
    EXPECT_TRUE(sawSecond);
}
