/*
 * Runs races to a loss and checks the reason shown on the loss screen. In three cases the AI
 * reaches the line first; in the fourth an obstacle ends the race. The shown text is compared with
 * what the label component reports, and two cases also fix the exact wording.
 */
#include "economy/LossReasonLabel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Text.h"
#include "tests/racers/AIRaceFixture.h"

using ai_test::AIRaceScene;
using ai_test::RaceSetup;

namespace {

std::string LossScreenReason(const AIRaceScene& race) {
    platform::SceneObject* screen = race.Find("LoseScreen");
    platform::SceneObject* subline = screen ? screen->Find("Banner/Subline") : nullptr;
    const auto* text = subline ? subline->GetComponent<platform::Text>() : nullptr;
    // A broken lookup yields this marker instead of a crash, so the comparison fails with a
    // readable text.
    return text ? text->GetText() : "<no loss screen text>";
}

const GameAssets::Scripts::UI::LossReasonLabel* Label(const AIRaceScene& race) {
    platform::SceneObject* screens = race.Find("ResultScreens");
    return screens ? screens->GetComponent<GameAssets::Scripts::UI::LossReasonLabel>() : nullptr;
}

}  // namespace

TEST(LossReasonLabelTest, TheLossScreenSaysWhetherTheOtherCrewWasFirstOrAnObstacleEndedTheRace) {
    struct Case {
        std::string what;
        std::vector<race_test::Placement> items;
        bool atLine;
        // Null and an empty array are different inputs: the empty list is the case that produces
        // an AI without a name.
        nlohmann::json properties = nullptr;
        std::string expected;  // the exact reason, where the case fixes it
    };
    for (const Case& c :
         {Case{"the AI reaches the line first", {}, true},
          Case{"a named AI reaches the line first",
               {},
               true,
               nlohmann::json::array({{{"Name", "Ana"}, {"Flag", ""}}}),
               "Ana got there first"},
          Case{"an AI without a name reaches the line first",
               {},
               true,
               nlohmann::json::array(),
               "The other crew got there first"},
          Case{"an empty-handed hit", {{"Cone", race_test::kCone, -12, 10}}, false, nullptr, "Out of parts"}}) {
        SCOPED_TRACE(c.what);
        RaceSetup setup;
        // The cone in the last case shares this x of -12, which puts it in the player's way.
        setup.playerX = -12;
        setup.aiZ = 2;
        setup.finishZ = 40;
        setup.items = c.items;
        setup.properties = c.properties;
        AIRaceScene race(setup);
        ASSERT_NE(race.ai, nullptr);
        const auto* label = Label(race);
        ASSERT_NE(label, nullptr);
        race.StartRace();
        // The limit stops a race that never ends from hanging the test.
        ASSERT_TRUE(race.RunUntil([&] { return race.manager->IsGameEnded(); }, 15));
        EXPECT_EQ(LossScreenReason(race), c.atLine ? label->LineReason() : label->ObstacleText());
        // If both reasons had the same text, the check above would pass whichever one was shown.
        EXPECT_NE(label->LineReason(), label->ObstacleText());
        const std::string& opponent = race.ai->CurrentProperty().Name;
        // An empty name is skipped because searching for an empty string succeeds in any text and
        // would prove nothing.
        if (c.atLine && !opponent.empty()) {
            EXPECT_NE(LossScreenReason(race).find(opponent), std::string::npos) << "names who was first";
        }
        // An opening brace would mean the name was never filled into the template.
        EXPECT_EQ(LossScreenReason(race).find('{'), std::string::npos) << "no placeholder left";
        if (!c.expected.empty()) {
            EXPECT_EQ(LossScreenReason(race), c.expected);
        }
    }
}
