/*
 * Checks that a raiser invokes its list on each change to enabled, whether through its object or
 * through its own switch.
 */
#include "framework/raisers/OnEnableRaiser.h"

#include "tests/framework/SceneTestFixture.h"

using namespace framework_test;

TEST(OnEnableRaiserTest, InvokesEachTimeItBecomesEnabled) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(R"(
        {"name": "P", "components": [{"id": "probe", "type": "ContentTest.Probe"}]},
        {"name": "R", "components": [{"id": "raiser", "type": "OnEnableRaiser", "fields": {"onHappened": [
            {"target": {"component": "probe"}, "operation": "Poke"}]}}]})");
    content_test::Probe* probe = SceneTestFixture::ProbeOn(scene, "P");
    ASSERT_NE(probe, nullptr);
    // The load counts as the first time it becomes enabled.
    EXPECT_EQ(probe->pokes, 1);
    platform::SceneObject* r = scene.Find("R");
    r->SetActive(false);
    EXPECT_EQ(probe->pokes, 1);
    r->SetActive(true);
    EXPECT_EQ(probe->pokes, 2);
    auto* raiser = r->GetComponent<ZentroFramework::EventRaisers::OnEnableRaiser>();
    // The object stays active here, so the third poke comes from the component's own switch.
    raiser->SetEnabled(false);
    raiser->SetEnabled(true);
    EXPECT_EQ(probe->pokes, 3);
}
