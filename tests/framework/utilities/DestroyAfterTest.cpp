/*
 * Checks that an object is removed together with its child once its delay has passed, while a
 * sibling stays.
 */
#include "framework/utilities/DestroyAfter.h"

#include "tests/framework/SceneTestFixture.h"

using namespace framework_test;

TEST(DestroyAfterTest, DestroysItsObjectTheDelayAfterStart) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(R"({"name": "D", "components": [{"type": "DestroyAfter", "fields": {"delay": 0.5}}],
        "children": [{"name": "Child"}]}, {"name": "Stays"})");
    platform::Ref<platform::SceneObject> d(scene.Find("D"));
    platform::Ref<platform::SceneObject> child(scene.Find("D/Child"));
    // Four frames reach 0.4 s, short of the 0.5 delay; three more reach 0.7 s, clear of rounding.
    f.world.RunFrames(4, 0.1f);
    EXPECT_TRUE(d);
    f.world.RunFrames(3, 0.1f);
    EXPECT_FALSE(d);
    EXPECT_FALSE(child);
    EXPECT_NE(scene.Find("Stays"), nullptr);
}
