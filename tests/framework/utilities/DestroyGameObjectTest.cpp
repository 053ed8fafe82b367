/*
 * Pokes a destroyer from another object and checks that the destroyer's whole object goes, but
 * only when the frame runs.
 */
#include "framework/utilities/DestroyGameObject.h"

#include "tests/framework/SceneTestFixture.h"

using namespace framework_test;

TEST(DestroyGameObjectTest, DestroysItsOwnObjectAtTheEndOfTheFrame) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(R"(
        {"name": "G", "components": [{"id": "destroyer", "type": "DestroyGameObject"}]},
        {"name": "P", "components": [{"type": "ContentTest.Probe", "fields": {"onPoke": [
            {"target": {"component": "destroyer"}, "operation": "Destroy"}]}}]})");
    platform::Ref<platform::SceneObject> g(scene.Find("G"));
    content_test::Probe* trigger = SceneTestFixture::ProbeOn(scene, "P");
    ASSERT_NE(trigger, nullptr);
    // The trigger sits on P, not on G, so it is still there to show that nothing else was removed.
    trigger->onPoke.Invoke();
    EXPECT_TRUE(g);
    f.world.Frame(0.016f);
    EXPECT_FALSE(g);
    EXPECT_NE(scene.Find("P"), nullptr);
}
