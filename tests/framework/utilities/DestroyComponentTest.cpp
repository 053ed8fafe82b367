/*
 * Pokes a destroyer that points at a probe on another object. The probe must survive the call
 * itself, be gone after the next frame, and leave its object and the text component in place.
 */
#include "framework/utilities/DestroyComponent.h"

#include "platform/ui/Text.h"

#include "tests/framework/SceneTestFixture.h"

using namespace framework_test;

TEST(DestroyComponentTest, RemovesOnlyTheReferencedComponentAtTheEndOfTheFrame) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(R"(
        {"name": "Target", "components": [{"id": "doomed", "type": "ContentTest.Probe"}, {"type": "UIText"}]},
        {"name": "D", "components": [{"id": "destroyer", "type": "DestroyComponent", "fields": {"componentToDestroy": {"component": "doomed"}}}]},
        {"name": "P", "components": [{"type": "ContentTest.Probe", "fields": {"onPoke": [
            {"target": {"component": "destroyer"}, "operation": "Destroy"}]}}]})");
    platform::SceneObject* target = scene.Find("Target");
    // A Ref turns false when its component is destroyed, so it can still be tested afterwards,
    // unlike a plain pointer.
    platform::Ref<content_test::Probe> doomed(target->GetComponent<content_test::Probe>());
    content_test::Probe* trigger = SceneTestFixture::ProbeOn(scene, "P");
    ASSERT_NE(trigger, nullptr);
    trigger->onPoke.Invoke();
    EXPECT_TRUE(doomed);
    f.world.Frame(0.016f);
    EXPECT_FALSE(doomed);
    ASSERT_EQ(scene.Find("Target"), target);
    // Two components were authored on the target, so the one left must be the UIText.
    EXPECT_EQ(target->Components().size(), 1u);
    EXPECT_NE(target->GetComponent<platform::Text>(), nullptr);
    // Asking again once the component is gone does nothing.
    trigger->onPoke.Invoke();
    f.world.Frame(0.016f);
    EXPECT_EQ(target->Components().size(), 1u);
}
