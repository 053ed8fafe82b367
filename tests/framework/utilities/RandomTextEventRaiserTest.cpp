/*
 * Loads a small scene with two labels and a raiser, raises a game event and checks what the labels
 * show. The raiser reacts to the event asset named in its fields, so the tests drive it by raising
 * that same asset and never call it directly. Each test builds its own fixture, and the scene has
 * to be loaded before the event is raised.
 */
#include "framework/utilities/RandomTextEventRaiser.h"

#include <set>

#include "tests/framework/SceneTestFixture.h"

using namespace framework_test;
using ZentroFramework::Events::GameEvent;

namespace {

// `texts` is pasted in unquoted as the value of randomTexts, so it must be a complete JSON array
// such as `["Only"]` or `[]`. The ids "label" and "other" are what the raiser's two text fields
// refer to.
std::string TextScene(const std::string& texts, bool raiseOnce) {
    return R"({"name": "Label", "components": [{"id": "label", "type": "UIText"}]},
        {"name": "Other", "components": [{"id": "other", "type": "UIText"}]},
        {"name": "Raiser", "components": [{"type": "RandomTextEventRaiser", "fields": {"randomTexts": )" +
           texts +
           R"(, "uiTextField": {"component": "label"}, "textMeshField": {"component": "other"}, "raiseOnce": )" +
           (raiseOnce ? "true" : "false") + R"(, "gameEvent": {"asset": "events/onGameLost"}}}]})";
}

platform::Text* LabelOf(const platform::Scene& scene) {
    platform::SceneObject* object = scene.Find("Label");
    return object ? object->GetComponent<platform::Text>() : nullptr;
}

}  // namespace

TEST(RandomTextEventRaiserTest, ShowsEveryTextOverManyRaisesOnBothLabels) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(TextScene(R"(["Nice!", "Great!"])", false));
    auto* event = f.Asset<GameEvent>("events/onGameLost");
    platform::Text* label = LabelOf(scene);
    platform::SceneObject* otherObject = scene.Find("Other");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(otherObject, nullptr);
    auto* other = otherObject->GetComponent<platform::Text>();
    ASSERT_NE(other, nullptr);
    std::set<std::string> seen;
    // The pick is random, so one raise proves little. If both texts were equally likely, 50 raises
    // would miss one of them with a chance of 2 × 0.5^50.
    for (int i = 0; i < 50; ++i) {
        event->Raise();
        seen.insert(label->GetText());
        EXPECT_EQ(other->GetText(), label->GetText());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Nice!", "Great!"}));
}

TEST(RandomTextEventRaiserTest, OneTextAlwaysShowsThatText) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(TextScene(R"(["Only"])", false));
    auto* event = f.Asset<GameEvent>("events/onGameLost");
    platform::Text* label = LabelOf(scene);
    ASSERT_NE(label, nullptr);
    for (int i = 0; i < 5; ++i) {
        event->Raise();
        EXPECT_EQ(label->GetText(), "Only");
    }
}

TEST(RandomTextEventRaiserTest, EmptyListShowsNothingAndRaiseOnceDestroys) {
    SceneTestFixture f;
    platform::Scene& scene = f.Load(TextScene("[]", true));
    auto* event = f.Asset<GameEvent>("events/onGameLost");
    // A Ref can be tested after its object is gone, which a plain pointer from Find could not.
    platform::Ref<platform::SceneObject> raiser(scene.Find("Raiser"));
    platform::Text* label = LabelOf(scene);
    ASSERT_NE(label, nullptr);
    // A known text tells "left alone" apart from "set to an empty string".
    label->SetText("before");
    event->Raise();
    EXPECT_EQ(label->GetText(), "before");
    // The listener is already gone right after the raise, while the object itself is checked one
    // frame later.
    EXPECT_EQ(event->ActionCount(), 0u);
    f.world.Frame(0.016f);
    EXPECT_FALSE(raiser);
}
