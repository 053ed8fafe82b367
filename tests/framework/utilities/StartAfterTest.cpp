/*
 * Checks when the delayed callbacks of a StartAfter component run, counted as pokes on a probe
 * that sits on a separate object. Loading alone triggers nothing: the first frame starts the
 * component, and its delay counts from there.
 */
#include "framework/utilities/StartAfter.h"

#include "tests/framework/SceneTestFixture.h"

using namespace framework_test;

namespace {

// `delay` is pasted in as a bare JSON number, in seconds.
std::string StartAfterScene(const std::string& delay) {
    return R"({"name": "P", "components": [{"id": "probe", "type": "ContentTest.Probe"}]},
        {"name": "S", "components": [{"type": "StartAfter", "fields": {"delay": )" +
           delay + R"(, "callbackList": [
            {"target": {"component": "probe"}, "operation": "Poke"}]}}]})";
}

}  // namespace

TEST(StartAfterTest, ZeroDelayStillGoesThroughTheTimerAfterStart) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(StartAfterScene("0"));
    content_test::Probe* probe = SceneTestFixture::ProbeOn(scene, "P");
    EXPECT_EQ(probe->pokes, 0);
    EXPECT_EQ(f.world.Timers().PendingCount(), 0u);  // nothing before the start
    f.world.Frame(0.016f);
    EXPECT_EQ(probe->pokes, 1);
    f.world.RunFrames(3, 0.016f);
    EXPECT_EQ(probe->pokes, 1);
}

TEST(StartAfterTest, FiresAfterTheDelayEvenWhenDestroyedMeanwhile) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(StartAfterScene("1"));
    content_test::Probe* probe = SceneTestFixture::ProbeOn(scene, "P");
    f.world.Frame(0.1f);
    f.world.Destroy(scene.Find("S"));
    // Five frames bring the time since the start to about 0.5 s, short of the 1 s delay. The six
    // after them bring it to about 1.1 s, past the delay with a frame to spare for rounding.
    f.world.RunFrames(5, 0.1f);
    EXPECT_EQ(probe->pokes, 0);
    f.world.RunFrames(6, 0.1f);
    EXPECT_EQ(probe->pokes, 1);
}
