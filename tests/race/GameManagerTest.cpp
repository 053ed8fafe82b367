/*
 * Checks the race state's two flags and the order in which its events are raised. The fixture's
 * listeners read the flags at the moment of each raise, so a log entry also proves that the flags
 * had changed before the listeners ran. Starting gives started=1 ended=0 and one event; winning or
 * losing gives started=0 ended=1 and two events, the specific one and then the ended one.
 */
#include "race/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/reflect/FieldAccess.h"

using ZentroFramework::Events::GameEvent;
using ZentroGame::GameManager;

namespace {

// A race state wired to four events; each raise logs "<event> started=<0|1> ended=<0|1>" as its listeners see it.
class GameManagerTest : public ::testing::Test {
protected:
    // The listeners are attached in the same step as the wiring, before a test body runs, so no
    // raise goes unlogged.
    void SetUp() override {
        platform::FieldAccess fields(manager);
        ASSERT_TRUE(fields.Set("onGameStarted", &Watch(started, "started")).Ok());
        ASSERT_TRUE(fields.Set("onGameWon", &Watch(won, "won")).Ok());
        ASSERT_TRUE(fields.Set("onGameLost", &Watch(lost, "lost")).Ok());
        ASSERT_TRUE(fields.Set("onGameEnded", &Watch(ended, "ended")).Ok());
    }
    // Hands back the event it was given so that wiring and listening fit in one expression. The
    // flags are read when the event is raised, not when the listener is added, and to_string
    // prints a bool as 0 or 1.
    GameEvent& Watch(GameEvent& event, const std::string& name) {
        event.AddListener(GameEvent::Action([this, name] {
            log.push_back(name + " started=" + std::to_string(manager.IsGameStarted()) +
                          " ended=" + std::to_string(manager.IsGameEnded()));
        }));
        return event;
    }

    // The world must be declared before the references, which are created from it in declaration
    // order.
    platform::World world;
    GameManager& manager = world.Assets().Create<GameManager>("GameManager");
    GameEvent& started = world.Assets().Create<GameEvent>("onGameStarted");
    GameEvent& won = world.Assets().Create<GameEvent>("onGameWon");
    GameEvent& lost = world.Assets().Create<GameEvent>("onGameLost");
    GameEvent& ended = world.Assets().Create<GameEvent>("onGameEnded");
    std::vector<std::string> log;
};

}  // namespace

TEST_F(GameManagerTest, ANewRaceStateIsIdle) {
    EXPECT_FALSE(manager.IsGameStarted());
    EXPECT_FALSE(manager.IsGameEnded());
}

TEST_F(GameManagerTest, StartGameSetsTheFlagsBeforeRaisingTheStartEvent) {
    manager.StartGame();
    EXPECT_EQ(log, (std::vector<std::string>{"started started=1 ended=0"}));
    EXPECT_TRUE(manager.IsGameStarted());
    EXPECT_FALSE(manager.IsGameEnded());
}

TEST_F(GameManagerTest, WinGameRaisesWonThenEndedWithTheFlagsAlreadyEnded) {
    manager.StartGame();
    // Drops the entry from StartGame so that only the win's own raises are compared.
    log.clear();
    manager.WinGame();
    EXPECT_EQ(log, (std::vector<std::string>{"won started=0 ended=1", "ended started=0 ended=1"}));
}

TEST_F(GameManagerTest, LoseGameRaisesLostThenEndedWithTheFlagsAlreadyEnded) {
    manager.StartGame();
    log.clear();
    manager.LoseGame();
    EXPECT_EQ(log, (std::vector<std::string>{"lost started=0 ended=1", "ended started=0 ended=1"}));
}

TEST_F(GameManagerTest, NoOperationChecksTheStateFirst) {
    // None of these calls is refused for coming in the wrong state. The win and the loss log two
    // entries each and the two starts one each, which makes the six expected below.
    manager.WinGame();   // from idle
    manager.LoseGame();  // from ended
    manager.StartGame();
    manager.StartGame();  // from running
    EXPECT_EQ(log, (std::vector<std::string>{"won started=0 ended=1", "ended started=0 ended=1",
                                             "lost started=0 ended=1", "ended started=0 ended=1",
                                             "started started=1 ended=0", "started started=1 ended=0"}));
}

TEST_F(GameManagerTest, MissingEventsAreSkippedAndTheFlagsStillChange) {
    // A second manager with no events wired. The flag checks must pass without any listener, which
    // shows that changing state does not depend on an event being present.
    GameManager& bare = world.Assets().Create<GameManager>("bare");
    bare.StartGame();
    EXPECT_TRUE(bare.IsGameStarted());
    bare.WinGame();
    EXPECT_TRUE(bare.IsGameEnded());
    bare.LoseGame();
    EXPECT_FALSE(bare.IsGameStarted());
}

TEST_F(GameManagerTest, TheFlagsAreWritable) {
    // The setters write a flag and raise nothing. They also permit both flags to be true at once,
    // a pair that StartGame, WinGame and LoseGame do not leave behind.
    manager.SetIsGameStarted(true);
    manager.SetIsGameEnded(true);
    EXPECT_TRUE(manager.IsGameStarted());
    EXPECT_TRUE(manager.IsGameEnded());
    EXPECT_TRUE(log.empty());
}

TEST_F(GameManagerTest, ContentWiresTheEventFieldsAndCallsTheOperationsByName) {
    const auto& type = GameManager::StaticType();
    for (const char* field : {"onGameStarted", "onGameWon", "onGameLost", "onGameEnded"})
        EXPECT_NE(type.FindField(field), nullptr) << field;
    // The empty braces pass no arguments. invoke acts on the manager it is given, and the log must
    // match what direct calls produce.
    type.FindOperation("StartGame")->invoke(manager, {});
    type.FindOperation("WinGame")->invoke(manager, {});
    EXPECT_EQ(log, (std::vector<std::string>{"started started=1 ended=0", "won started=0 ended=1",
                                             "ended started=0 ended=1"}));
}
