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
    platform::SceneObject* subline = screen ? screen->Find("Subline") : nullptr;
    const auto* text = subline ? subline->GetComponent<platform::Text>() : nullptr;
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
    };
    for (const Case& c : {Case{"the AI reaches the line first", {}, true},
                          Case{"an empty-handed hit", {{"Cone", race_test::kCone, -12, 10}}, false}}) {
        SCOPED_TRACE(c.what);
        RaceSetup setup;
        setup.playerX = -12;
        setup.aiZ = 2;
        setup.finishZ = 40;
        setup.items = c.items;
        AIRaceScene race(setup);
        ASSERT_NE(race.ai, nullptr);
        const auto* label = Label(race);
        ASSERT_NE(label, nullptr);
        race.StartRace();
        ASSERT_TRUE(race.RunUntil([&] { return race.manager->IsGameEnded(); }, 15));
        EXPECT_EQ(LossScreenReason(race), c.atLine ? label->LineText() : label->ObstacleText());
        EXPECT_NE(label->LineText(), label->ObstacleText());
    }
}
