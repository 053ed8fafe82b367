/*
 * Checks that the raiser passes on scene loads made in additive mode only, with the scene and the
 * mode as arguments. The first two tests go through the scene manager, where the notice arrives in
 * the frame after the load call, and the last one calls the handler directly in a world without a
 * manager.
 */
#include "framework/raisers/SceneLoaded.h"

#include "tests/framework/SceneTestFixture.h"

using namespace framework_test;
using platform::LoadSceneMode;

namespace {

content_test::Files GameWithSceneLoaded() {
    return {{"scenes/Game.scene.json", R"({"format": 1, "name": "Game", "objects": [
        {"name": "P", "components": [{"id": "probe", "type": "ContentTest.Probe"},
            {"type": "SceneLoaded", "fields": {"onHappened": [{"target": {"component": "probe"}, "operation": "OnScene"}]}}]}]})"}};
}

}  // namespace

TEST(SceneLoadedTest, InvokedWithSceneAndModeForAdditiveLoadsOnly) {
    SceneTestFixture f(GameWithSceneLoaded());
    f.scenes->LoadScene("Game");
    content_test::Probe* probe = SceneTestFixture::ProbeOn(*f.scenes->GetSceneByName("Game"), "P");
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->sceneNames.empty());  // its own single-mode load does not count
    f.scenes->LoadScene("Level1", LoadSceneMode::Additive);
    // The load call does not notify by itself; the notice comes with the next frame.
    EXPECT_TRUE(probe->sceneNames.empty());
    f.world.Frame(0.016f);
    EXPECT_EQ(probe->sceneNames, std::vector<std::string>{"Level1"});
    EXPECT_EQ(probe->modes, std::vector<LoadSceneMode>{LoadSceneMode::Additive});

    f.scenes->LoadScene("Game", LoadSceneMode::Single);
    // The single-mode load brings in the scene anew, so the probe is looked up again instead of
    // using the earlier pointer.
    content_test::Probe* fresh = SceneTestFixture::ProbeOn(*f.scenes->GetSceneByName("Game"), "P");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->sceneNames.empty());
}

TEST(SceneLoadedTest, DisabledRaiserIsNotNotified) {
    SceneTestFixture f(GameWithSceneLoaded());
    f.scenes->LoadScene("Game");
    platform::SceneObject* p = f.scenes->GetSceneByName("Game")->Find("P");
    ASSERT_NE(p, nullptr);
    auto* raiser = p->GetComponent<ZentroFramework::EventRaisers::SceneEventRaisers::SceneLoaded>();
    auto* probe = p->GetComponent<content_test::Probe>();
    ASSERT_NE(raiser, nullptr);
    ASSERT_NE(probe, nullptr);
    f.scenes->LoadScene("Level1", LoadSceneMode::Additive);
    // The raiser is switched off between the load and the frame that delivers the notice, so what
    // counts is whether it is enabled at delivery.
    raiser->SetEnabled(false);
    f.world.Frame(0.016f);
    EXPECT_TRUE(probe->sceneNames.empty());
    raiser->SetEnabled(true);
    f.scenes->LoadScene("Level2", LoadSceneMode::Additive);
    f.world.Frame(0.016f);
    // Level1 is not reported late: after the raiser is enabled again, only the new load arrives.
    EXPECT_EQ(probe->sceneNames, std::vector<std::string>{"Level2"});
}

TEST(SceneLoadedTest, WithoutASceneManagerNothingHappens) {
    platform::World world;
    platform::SceneObject& object = world.CreateObject("R");
    auto& raiser = object.AddComponent<ZentroFramework::EventRaisers::SceneEventRaisers::SceneLoaded>();
    int calls = 0;
    raiser.OnHappened().AddListener([&](const platform::Scene&, LoadSceneMode) { ++calls; });
    // The filter on the mode sits in the handler itself: a direct call with Single is ignored, and
    // one with Additive invokes the list.
    raiser.OnSceneLoaded(world.ActiveScene(), LoadSceneMode::Single);
    EXPECT_EQ(calls, 0);
    raiser.OnSceneLoaded(world.ActiveScene(), LoadSceneMode::Additive);
    EXPECT_EQ(calls, 1);
    // Nothing is checked after this; disabling the raiser just has to work without a scene
    // manager.
    object.SetActive(false);
}
