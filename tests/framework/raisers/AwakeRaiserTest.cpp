/*
 * Loads a scene with one active and one inactive raiser, and checks that each invokes its list a
 * single time, when its object first becomes active.
 */
#include "framework/raisers/AwakeRaiser.h"

#include "tests/framework/SceneTestFixture.h"

using namespace framework_test;

TEST(AwakeRaiserTest, InvokesOnceWhenTheObjectFirstWakes) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(R"(
        {"name": "P", "components": [{"id": "probe", "type": "ContentTest.Probe"}]},
        {"name": "Awake", "components": [{"type": "AwakeRaiser", "fields": {"onHappened": [
            {"target": {"component": "probe"}, "operation": "Poke"}]}}]},
        {"name": "Sleeping", "active": false, "components": [{"type": "AwakeRaiser", "fields": {"onHappened": [
            {"target": {"component": "probe"}, "operation": "Count", "argument": 1}]}}]})");
    content_test::Probe* probe = SceneTestFixture::ProbeOn(scene, "P");
    ASSERT_NE(probe, nullptr);
    // The load itself wakes the active object, while the inactive one has not counted anything
    // yet.
    EXPECT_EQ(probe->pokes, 1);
    EXPECT_TRUE(probe->counted.empty());
    platform::SceneObject* sleeping = scene.Find("Sleeping");
    // Only the first activation wakes the component; switching the object off and on again adds no
    // second entry.
    sleeping->SetActive(true);
    sleeping->SetActive(false);
    sleeping->SetActive(true);
    EXPECT_EQ(probe->counted, std::vector<int>{1});
    f.world.RunFrames(3, 0.016f);
    EXPECT_EQ(probe->pokes, 1);
}
