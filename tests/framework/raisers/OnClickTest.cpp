// OnClick loaded from a scene as an author writes it, clicked by real presses through the UI's event system.
#include "framework/raisers/OnClick.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/events/GameEventBase.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/DirectorySource.h"
#include "platform/core/World.h"
#include "platform/input/TouchService.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/platform/content/ContentFixture.h"

using namespace platform;
using platform::content::ContentErrors;
using platform::content::ContentLoader;
using ZentroFramework::Events::GameEvent;
using ZentroFramework::Game::Input::OnClick;

namespace {

std::string Errors(const ContentErrors& errors) {
    std::string out;
    for (const auto& e : errors) out += e.ToString() + "\n";
    return out;
}

// A 200 x 100 "Play" panel in the middle of the headless 720 x 1280 screen, with a label child; its OnClick raises
// an event. `panelExtra` adds components to the panel.
class OnClickTest : public ::testing::Test {
protected:
    // Returns void because gtest's ASSERT macros leave the function with a plain return. The extra
    // text is spliced in directly after the OnClick entry, so it has to start with a comma.
    void Load(const std::string& panelExtra = "") {
        // The loader addresses this file as events/onPlayClicked, without the assets folder and
        // the .asset.json ending; the scene below is likewise loaded as Level2.
        files["assets/events/onPlayClicked.asset.json"] = R"({"format": 1, "type": "GameEvent"})";
        files["scenes/Level2.scene.json"] = R"({"format": 1, "name": "Level2", "objects": [
            {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [
                {"name": "Play", "layer": "UI", "components": [
                    {"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
                    {"type": "Image"},
                    {"type": "OnClick", "fields": {"onClicked": [{"target": {"asset": "events/onPlayClicked"}, "operation": "Raise"}]}})" +
                                            panelExtra + R"(],
                 "children": [{"name": "Label", "layer": "UI", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                    {"type": "UIText", "fields": {"text": "Play"}}]}]}]}]})";
        loader = std::make_unique<ContentLoader>(world, content_test::ToSource(files));
        scene = loader->LoadScene("Level2", 2, errors);
        ASSERT_NE(scene, nullptr) << Errors(errors);
        // The count works only if this load yields the same event object that the scene's OnClick
        // raises.
        auto* event = loader->LoadAsset<GameEvent>("events/onPlayClicked", errors);
        ASSERT_NE(event, nullptr) << Errors(errors);
        // The subscription is kept in a member so that a test can dispose of it and put its own
        // listener in place.
        listening = event->AddListener(GameEvent::Action([this] { ++raised; }));
        panel = scene->Find("Canvas/Play");
        ASSERT_NE(panel, nullptr);
    }
    // Press and release go into separate frames, so that the event system sees the finger down
    // before it sees it lifted; the click comes with the second frame.
    void Tap(Vec2 at) {
        touch.PressFinger(0, at);
        world.Frame(1.0f / 60.0f);
        touch.ReleaseFinger(0);
        world.Frame(1.0f / 60.0f);
    }

    content_test::Files files = content_test::BaseFiles();
    World world;
    TouchService touch{world};
    // Built from world and touch, so both have to be declared before it.
    UiEventSystem ui{world, touch};
    std::unique_ptr<ContentLoader> loader;
    ContentErrors errors;
    Scene* scene = nullptr;
    SceneObject* panel = nullptr;
    rx::Subscription listening;
    int raised = 0;
    // Half of 720 x 1280. The panel spans x 260 to 460 and y 590 to 690 around this point, so a
    // tap at (300, 620) is inside it and one at y = 100 is outside.
    const Vec2 centre{360, 640};
    const Vec2 elsewhere{360, 100};
};

}  // namespace

TEST_F(OnClickTest, APressAndReleaseOnTheObjectRaisesItsEventOnce) {
    Load();
    // The steps of Tap are written out here to read the count between press and release.
    touch.PressFinger(0, centre);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(raised, 0) << "a click needs the release";
    touch.ReleaseFinger(0);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(raised, 1);
    // The label's anchors run from 0 to 1 with no size delta, so it covers the whole panel, and it
    // has no OnClick of its own.
    Tap({300, 620});  // on the label child: still the panel
    EXPECT_EQ(raised, 2);
}

TEST_F(OnClickTest, PressesThatMissOrSlideOffOrReachADisabledComponentDoNothing) {
    Load();
    Tap(elsewhere);
    EXPECT_EQ(raised, 0);
    // The press starts on the panel and the finger is lifted outside it, so a raiser that looked
    // at the press alone would already count 1.
    touch.PressFinger(0, centre);
    world.Frame(1.0f / 60.0f);
    touch.MoveFinger(0, elsewhere);
    world.Frame(1.0f / 60.0f);
    touch.ReleaseFinger(0);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(raised, 0) << "slid off before the release";
    panel->GetComponent<OnClick>()->SetEnabled(false);
    Tap(centre);
    EXPECT_EQ(raised, 0) << "disabled";
    panel->GetComponent<OnClick>()->SetEnabled(true);
    // A count of exactly 1 also shows that the tap made while disabled was not kept for later.
    Tap(centre);
    EXPECT_EQ(raised, 1);
}

TEST_F(OnClickTest, OnAButtonTheButtonClicksFirstAndThenOnClickRaises) {
    // The Button is listed after OnClick in the components, so the expected order does not follow
    // the list.
    Load(R"(, {"type": "Button"})");
    std::string order;
    auto* button = panel->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    button->OnClick().AddListener([&] { order += "button "; });
    // Drops the fixture's counting listener, so that the event writes to the order string alone.
    listening.Dispose();
    auto* event = loader->LoadAsset<GameEvent>("events/onPlayClicked", errors);
    listening = event->AddListener(GameEvent::Action([&] { order += "event "; }));
    Tap(centre);
    EXPECT_EQ(order, "button event ");
}

TEST_F(OnClickTest, TheShippedResultScreensMoveOnOrRetryFromTheirButtons) {
    // The shipped template, as the game loads it: Next goes on to the next level, Retry replays this one.
    ContentErrors shippedErrors;
    // Reads the real content folder rather than the in-memory files. Load is not called, so the
    // fixture's own loader, scene and panel stay null.
    ContentLoader shipped(world, std::make_shared<platform::content::DirectorySource>(RACER_CONTENT_DIR));
    const SceneObject* screens = shipped.LoadTemplate("templates/ui/ResultScreens", shippedErrors);
    ASSERT_NE(screens, nullptr) << Errors(shippedErrors);
    const std::pair<const char*, const char*> buttons[] = {{"SafeFrame/WinScreen/NextButton", "LoadNextLevel"},
                                                           {"SafeFrame/LoseScreen/RetryButton", "RestartLevel"}};
    // The template is inspected, not clicked: object path, operation name and target name have to
    // match the content, so renaming one of them there breaks this test.
    for (const auto& [name, operation] : buttons) {
        const SceneObject* button = screens->Find(name);
        ASSERT_NE(button, nullptr) << name;
        auto* click = button->GetComponent<OnClick>();
        ASSERT_NE(click, nullptr) << name;
        // The size is asserted before entry 0 is read, and a second entry would make one click do
        // two things.
        ASSERT_EQ(click->OnClicked().Wired().size(), 1u) << name;
        EXPECT_EQ(click->OnClicked().Wired()[0].operation, operation) << name;
        EXPECT_EQ(click->OnClicked().Wired()[0].target.GetObject()->Name(), "LevelLoader") << name;
    }
}
