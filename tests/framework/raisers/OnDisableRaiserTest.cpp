/*
 * Follows one raiser through the ways it can stop being enabled, counting one poke for each change
 * from enabled to disabled.
 */
#include "framework/raisers/OnDisableRaiser.h"

#include "tests/framework/SceneTestFixture.h"

using namespace framework_test;

TEST(OnDisableRaiserTest, InvokesEachTimeItStopsBeingEnabledAndOnDestruction) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(R"(
        {"name": "P", "components": [{"id": "probe", "type": "ContentTest.Probe"}]},
        {"name": "R", "components": [{"id": "raiser", "type": "OnDisableRaiser", "fields": {"onHappened": [
            {"target": {"component": "probe"}, "operation": "Poke"}]}}]})");
    content_test::Probe* probe = SceneTestFixture::ProbeOn(scene, "P");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->pokes, 0);
    platform::SceneObject* r = scene.Find("R");
    r->SetActive(false);
    EXPECT_EQ(probe->pokes, 1);
    // The object is already inactive, so nothing changes and nothing is raised.
    r->SetActive(false);
    EXPECT_EQ(probe->pokes, 1);
    r->SetActive(true);
    // The count goes from 1 to 2 through this call alone; the reactivation before it adds nothing.
    r->GetComponent<ZentroFramework::EventRaisers::OnDisableRaiser>()->SetEnabled(false);
    EXPECT_EQ(probe->pokes, 2);
    // It has to be enabled again, or the destruction below would have no change to report.
    r->GetComponent<ZentroFramework::EventRaisers::OnDisableRaiser>()->SetEnabled(true);
    f.world.Destroy(r);
    f.world.Frame(0.016f);
    EXPECT_EQ(probe->pokes, 3);
}
