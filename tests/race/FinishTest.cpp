/*
 * Drives a finish line by calling OnCrewEntered directly, with no physics involved, and checks
 * which race events follow. The fixture joins the line to a GameManager whose four events append
 * their names to one log, so comparing the log proves both the events and their order. The result
 * turns on whether the line is already marked when the player's crew arrives: unmarked is a win,
 * marked is a loss.
 */
#include "race/Finish.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/reflect/FieldAccess.h"
#include "racers/Player.h"

using platform::SceneObject;
using ZentroFramework::Events::GameEvent;
using ZentroGame::GameManager;
using Log = std::vector<std::string>;

namespace {

// A finish line, a player racer with a crew collider below it, and an AI crew collider.
class FinishTest : public ::testing::Test {
protected:
    // The manager skips an event that is not wired, so a failed Set would otherwise surface only
    // as a puzzling gap in the log.
    void SetUp() override {
        platform::FieldAccess fields(manager);
        for (const char* name : {"onGameStarted", "onGameWon", "onGameLost", "onGameEnded"})
            ASSERT_TRUE(fields.Set(name, &Watch(name)).Ok());
        ASSERT_TRUE(platform::FieldAccess(finish).Set("gameManager", &manager).Ok());
        SceneObject& playerRoot = world.CreateObject("PlayerRacer");
        playerRoot.SetActive(false);  // only the racer's type matters to the line, so it is kept asleep
        playerRoot.AddComponent<Player>();
        SceneObject& crew = playerRoot.CreateChild("Crew");
        playerCharacter = &crew.CreateChild("FrontCharacter");
        playerCharacter->SetTag("Character");
        playerCarBody = &playerRoot.CreateChild("CarBody");
        playerCarBody->SetTag("CarBody");
        aiCharacter = &world.CreateObject("AIRacer").CreateChild("FrontCharacter");
        aiCharacter->SetTag("Character");
    }
    // The listener keeps its own copy of the name, since the argument may be a temporary string,
    // as it is in SetUp.
    GameEvent& Watch(const std::string& name) {
        auto& event = world.Assets().Create<GameEvent>(name);
        event.AddListener(GameEvent::Action([this, name] { log.push_back(name); }));
        return event;
    }

    // The world stands first because members are initialised in declaration order and the
    // references below are created from it.
    platform::World world;
    GameManager& manager = world.Assets().Create<GameManager>("GameManager");
    Finish& finish = world.CreateObject("Finish").AddComponent<Finish>();
    SceneObject* playerCharacter = nullptr;
    SceneObject* playerCarBody = nullptr;
    SceneObject* aiCharacter = nullptr;
    Log log;
};

}  // namespace

TEST_F(FinishTest, ThePlayersCrewReachingAnUnmarkedLineWins) {
    manager.StartGame();
    log.clear();
    finish.OnCrewEntered(*playerCharacter);
    EXPECT_EQ(log, (Log{"onGameWon", "onGameEnded"}));
    EXPECT_TRUE(finish.IsTriggered());
    EXPECT_TRUE(manager.IsGameEnded());
    EXPECT_FALSE(manager.IsGameStarted());
}

TEST_F(FinishTest, TheAICrewFirstOnlyMarksTheLineAndThePlayerThenLoses) {
    // No race was started here: the loss that follows rests on the mark alone, not on a running
    // race.
    finish.OnCrewEntered(*aiCharacter);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(finish.IsTriggered());

    finish.OnCrewEntered(*playerCharacter);
    EXPECT_EQ(log, (Log{"onGameLost", "onGameEnded"}));
}

TEST_F(FinishTest, TheAICrewAfterThePlayersWinRaisesNothing) {
    finish.OnCrewEntered(*playerCharacter);
    log.clear();
    finish.OnCrewEntered(*aiCharacter);
    EXPECT_TRUE(log.empty());
}

TEST_F(FinishTest, AColliderNotTaggedCharacterNeitherMarksNorRaises) {
    // The tire sits under the player's root and still does not count, so belonging to the player
    // is not enough without the Character tag.
    SceneObject& tire = playerCarBody->CreateChild("Tire");
    tire.SetTag("CarTire");
    for (SceneObject* other : {playerCarBody, &tire}) finish.OnCrewEntered(*other);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(finish.IsTriggered());

    finish.OnCrewEntered(*playerCharacter);  // the line is still unmarked: a win
    EXPECT_EQ(log, (Log{"onGameWon", "onGameEnded"}));
}

TEST_F(FinishTest, ThePlayersCrewAgainAfterAWinLosesAndEndsASecondTime) {
    finish.OnCrewEntered(*playerCharacter);
    // The first entry marked the line, so the second is judged a loss although no AI crew ever
    // came.
    finish.OnCrewEntered(*playerCharacter);
    EXPECT_EQ(log, (Log{"onGameWon", "onGameEnded", "onGameLost", "onGameEnded"}));
    EXPECT_TRUE(manager.IsGameEnded());
    EXPECT_FALSE(manager.IsGameStarted());
}

TEST_F(FinishTest, AFinishStillReactsAfterARaceLostElsewhere) {
    manager.StartGame();
    // Losing through the manager leaves the line unmarked, so the crew's later arrival is still a
    // win.
    manager.LoseGame();  // an obstacle loss, without the line
    log.clear();
    finish.OnCrewEntered(*playerCharacter);
    EXPECT_EQ(log, (Log{"onGameWon", "onGameEnded"}));
}

TEST_F(FinishTest, AFinishWithoutARaceStateStillMarksTheLine) {
    // This line's gameManager stays unset. The mark must not depend on it, and the fixture's log
    // stays empty because nothing links the two.
    Finish& bare = world.CreateObject("BareFinish").AddComponent<Finish>();
    bare.OnCrewEntered(*playerCharacter);
    EXPECT_TRUE(bare.IsTriggered());
    EXPECT_TRUE(log.empty());
}

TEST_F(FinishTest, ANewFinishStartsUnmarked) {
    EXPECT_FALSE(finish.IsTriggered());
    // These names are part of the contract: SetUp wires gameManager by its string.
    const auto& type = Finish::StaticType();
    EXPECT_NE(type.FindField("gameManager"), nullptr);
    EXPECT_NE(type.FindField("isTriggered"), nullptr);
}
