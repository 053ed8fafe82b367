/*
 * Checks that a raiser invokes its list when Raise is called, whether from another component's
 * callback wired in scene content or directly from code.
 */
#include "framework/raisers/GameEventRaiser.h"

#include "race/GameManager.h"

#include "tests/framework/SceneTestFixture.h"

using namespace framework_test;

TEST(GameEventRaiserTest, RaiseCalledByAnotherCallbackInvokesItsList) {
    SceneTestFixture f;
    // The probe names the raiser before the raiser appears in the text, and the raiser names the
    // probe in turn, so ids can only be resolved once both objects are known.
    platform::Scene& scene = f.Load(R"(
        {"name": "P", "components": [{"id": "probe", "type": "ContentTest.Probe", "fields": {"onPoke": [
            {"target": {"component": "raiser"}, "operation": "Raise"}]}}]},
        {"name": "R", "components": [{"id": "raiser", "type": "GameEventRaiser", "fields": {"onHappened": [
            {"target": {"component": "probe"}, "operation": "Count", "argument": 9},
            {"target": {"asset": "race/GameManager"}, "operation": "StartGame"}]}}]})");
    content_test::Probe* probe = SceneTestFixture::ProbeOn(scene, "P");
    ASSERT_NE(probe, nullptr);
    // Loading alone must not raise.
    EXPECT_TRUE(probe->counted.empty());
    // The call runs from onPoke to Raise, which passes 9 to the probe and starts the game on the
    // shared asset.
    probe->onPoke.Invoke();
    EXPECT_EQ(probe->counted, std::vector<int>{9});
    EXPECT_TRUE(f.Asset<ZentroGame::GameManager>("race/GameManager")->IsGameStarted());
    scene.Find("R")->GetComponent<ZentroFramework::EventRaisers::GameEventRaiser>()->Raise();
    EXPECT_EQ(probe->counted, (std::vector<int>{9, 9}));
}
