/*
 * Loads a one-object scene whose raiser is wired to a probe beside it, then counts pokes before
 * the first frame, after it and after reactivation.
 */
#include "framework/raisers/StartRaiser.h"

#include "tests/framework/SceneTestFixture.h"

using namespace framework_test;

TEST(StartRaiserTest, InvokesOnceBeforeTheFirstFrame) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(R"(
        {"name": "P", "components": [{"id": "probe", "type": "ContentTest.Probe"},
            {"type": "StartRaiser", "fields": {"onHappened": [{"target": {"component": "probe"}, "operation": "Poke"}]}}]})");
    content_test::Probe* probe = SceneTestFixture::ProbeOn(scene, "P");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->pokes, 0);
    f.world.Frame(0.016f);
    EXPECT_EQ(probe->pokes, 1);
    // An off and on cycle must not count as a second start, so the total stays at 1.
    scene.Find("P")->SetActive(false);
    scene.Find("P")->SetActive(true);
    f.world.RunFrames(2, 0.016f);
    EXPECT_EQ(probe->pokes, 1);
}
