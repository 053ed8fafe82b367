#include "host/GameHost.h"

#include <gtest/gtest.h>

#include "platform/physics/PhysicsWorld.h"
#include "tests/racers/sim/TempContent.h"

namespace {

GameHost::Options Shipped(bool timed = false) {
    GameHost::Options o;
    o.contentDir = RACER_CONTENT_DIR;
    o.timePhysics = timed;
    return o;
}

}  // namespace

TEST(GameHostTest, LoadsTheMainSceneAndTheLevelAtTheirBuildIndices) {
    GameHost game(Shipped());
    const GameHost::LevelLoad load = game.LoadLevel(1);
    ASSERT_TRUE(load.Ok()) << (load.errors.empty() ? "" : load.errors.front());
    ASSERT_NE(game.GetWorld().FindScene("Game"), nullptr);
    ASSERT_NE(game.GetWorld().FindScene("Level1"), nullptr);
    EXPECT_EQ(game.GetWorld().FindScene("Game")->BuildIndex(), 0);
    EXPECT_EQ(game.GetWorld().FindScene("Level1")->BuildIndex(), 1);
    EXPECT_EQ(game.GetWorld().Service<platform::TouchService>(), &game.Touch());
    EXPECT_NE(platform::PhysicsWorld::Of(game.GetWorld()), nullptr);
    EXPECT_FLOAT_EQ(game.GetWorld().Time().fixedDeltaTime, GameHost::kFixedDeltaTime);
}

TEST(GameHostTest, ALevelTheBuildDoesNotListIsReportedAsUnknown) {
    GameHost game(Shipped());
    const GameHost::LevelLoad load = game.LoadLevel(42);
    EXPECT_EQ(load.status, GameHost::LevelLoad::Status::UnknownLevel);
    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_NE(load.errors[0].find("\"Level42\""), std::string::npos);
    EXPECT_EQ(game.GetWorld().FindScene("Game"), nullptr);
}

TEST(GameHostTest, ALevelWithContentErrorsAddsNothingOfItself) {
    sim_test::TempContent content("broken");
    content.Write("scenes/Level1.scene.json",
                  R"({"format": 1, "name": "Level1", "objects": [{"components": [{"type": "NoSuchComponent"}]}]})");
    GameHost::Options o;
    o.contentDir = content.Path();
    GameHost game(o);
    const GameHost::LevelLoad load = game.LoadLevel(1);
    EXPECT_EQ(load.status, GameHost::LevelLoad::Status::ContentErrors);
    ASSERT_FALSE(load.errors.empty());
    EXPECT_NE(load.errors[0].find("Level1.scene.json"), std::string::npos) << load.errors[0];
    EXPECT_EQ(game.GetWorld().FindScene("Level1"), nullptr);
}

TEST(GameHostTest, MeasuresThePhysicsStepOnlyWhenAsked) {
    GameHost timed(Shipped(true));
    ASSERT_TRUE(timed.LoadLevel(1).Ok());
    timed.GetWorld().RunFrames(30, 1.0f / 60.0f);
    EXPECT_GT(timed.PhysicsSeconds(), 0);
    GameHost untimed(Shipped(false));
    ASSERT_TRUE(untimed.LoadLevel(1).Ok());
    untimed.GetWorld().RunFrames(30, 1.0f / 60.0f);
    EXPECT_EQ(untimed.PhysicsSeconds(), 0);
}
