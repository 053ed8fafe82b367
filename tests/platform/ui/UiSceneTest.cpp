/*
 * Checks the flat list of draw items that a world's canvases turn into, and the hit test over the
 * same interface. Collection walks the canvases by sorting order and parents before children,
 * converts canvas units to pixels, and leaves out what is inactive, disabled or out of the
 * camera's sight. Later items lie on top, so the hit test favours them. One overload returns a new
 * list and another refills a kept one, and both must give equal contents.
 */
#include "platform/ui/UiScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

class UiSceneTest : public ::testing::Test {
protected:
    UiSceneTest() {
        screen.SetSize(1440, 2560);  // twice the reference layout
        canvas = &canvasObject.AddComponent<Canvas>();
    }

    // Adds an image under the parent with its anchors left at their centred default, so the
    // position is an offset from the parent's centre. Position and size are in canvas units, which
    // are two pixels each unless a test changes the screen. Among siblings, the later call ends up
    // on top.
    Image& AddImage(SceneObject& parent, const char* name, Vec2 position, Vec2 size) {
        SceneObject& o = parent.CreateChild(name);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return o.AddComponent<Image>();
    }

    World world;
    Screen screen;
    // Registers the screen with the world, so it must come after both and is destroyed before
    // them.
    ServiceRegistration served = world.RegisterService(screen);
    SceneObject& canvasObject = world.CreateObject("Canvas");
    Canvas* canvas = nullptr;
};

TEST_F(UiSceneTest, CollectsParentsBeforeChildrenInPixels) {
    Image& panel = AddImage(canvasObject, "Panel", {0, 0}, {400, 200});
    SceneObject& label = panel.Owner().CreateChild("Label");
    label.AddComponent<RectTransform>().Stretch();
    auto& text = label.AddComponent<Text>();
    text.SetText("Level 1");
    text.SetFontSize(40);
    std::vector<UiDrawItem> items = CollectUiScene(world, screen);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].source, &panel);
    EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Rect);
    EXPECT_FLOAT_EQ(items[0].rect.width, 800) << "canvas units are two pixels here";
    // The panel is 800 pixels wide around the screen's centre at x = 720, so it starts at 320.
    EXPECT_FLOAT_EQ(items[0].rect.x, 720 - 400);
    EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[1].text, "Level 1");
    // Font sizes follow the canvas scale too: 40 units become 80 pixels.
    EXPECT_FLOAT_EQ(items[1].fontSizePixels, 80);
    EXPECT_FLOAT_EQ(items[1].rect.width, 800) << "stretched over its parent";
}

TEST_F(UiSceneTest, SkipsInactiveObjectsAndDisabledGraphics) {
    Image& hidden = AddImage(canvasObject, "Hidden", {0, 0}, {10, 10});
    // This image is left out because its object is inactive, the next one because the component
    // alone is disabled.
    hidden.Owner().SetActive(false);
    Image& off = AddImage(canvasObject, "Off", {0, 0}, {10, 10});
    off.SetEnabled(false);
    Image& shown = AddImage(canvasObject, "Shown", {0, 0}, {10, 10});
    std::vector<UiDrawItem> items = CollectUiScene(world, screen);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].source, &shown);
}

TEST_F(UiSceneTest, CanvasesDrawBySortingOrder) {
    SceneObject& overlay = world.CreateObject("Overlay");
    overlay.AddComponent<Canvas>().SetSortingOrder(10);
    Image& top = AddImage(overlay, "Top", {0, 0}, {10, 10});
    // The fixture's canvas was created first, so drawing in creation order would put it first.
    // Giving it the higher number proves that the sorting order decides.
    canvas->SetSortingOrder(20);
    Image& bottom = AddImage(canvasObject, "Bottom", {0, 0}, {10, 10});
    std::vector<UiDrawItem> items = CollectUiScene(world, screen);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].source, &top);
    EXPECT_EQ(items[1].source, &bottom);
}

TEST_F(UiSceneTest, FilledImageDrawsItsShareButIsHitOverItsWholeRectangle) {
    Image& bar = AddImage(canvasObject, "Bar", {0, 0}, {300, 20});
    bar.SetImageType(Image::Type::Filled);
    bar.SetFillAmount(0.5f);
    std::vector<UiDrawItem> items = CollectUiScene(world, screen);
    ASSERT_EQ(items.size(), 1u);
    // Half of the bar's 600 pixels is drawn, while the hit rectangle keeps all 600, so the empty
    // part of a bar still catches touches.
    EXPECT_FLOAT_EQ(items[0].rect.width, 300);
    EXPECT_FLOAT_EQ(items[0].hitRect.width, 600);
}

TEST_F(UiSceneTest, HitTestFindsTheTopmostRaycastTarget) {
    Image& back = AddImage(canvasObject, "Back", {0, 0}, {400, 400});
    Image& front = AddImage(canvasObject, "Front", {0, 0}, {100, 100});
    Image& glass = AddImage(canvasObject, "Glass", {0, 0}, {50, 50});
    // The glass is on top at the centre, but it is no raycast target, so the test point passes
    // through to the image below.
    glass.SetRaycastTarget(false);
    EXPECT_EQ(HitTestUi(world, screen, {720, 1280}), &front);
    // The front image reaches 100 pixels from the centre and the back one 400, so an offset of 150
    // hits only the back.
    EXPECT_EQ(HitTestUi(world, screen, {720 + 150, 1280}), &back);
    EXPECT_EQ(HitTestUi(world, screen, {10, 10}), nullptr);
}

TEST_F(UiSceneTest, ButtonTintsItsTargetGraphic) {
    Image& image = AddImage(canvasObject, "Button", {0, 0}, {100, 40});
    image.SetColor({1, 0.5f, 0, 1});
    auto& button = image.Owner().AddComponent<Button>();
    button.SetTargetGraphic(&image);
    // At rest the tint leaves the image's own colour exactly as it was set.
    EXPECT_EQ(CollectUiScene(world, screen)[0].color, (Color{1, 0.5f, 0, 1}));
    button.SetPressed(true);
    Color pressed = CollectUiScene(world, screen)[0].color;
    EXPECT_LT(pressed.r, 1);
    // Released first, so that the next check sees the disabled look and not the pressed one.
    button.SetPressed(false);
    button.SetInteractable(false);
    EXPECT_LT(CollectUiScene(world, screen)[0].color.a, 1);
}

TEST_F(UiSceneTest, SpriteImagesCarryTheirTextureAndTheFilledShare) {
    Image& flag = AddImage(canvasObject, "Flag", {0, 0}, {60, 40});
    flag.SetSprite("flags/stripes");
    flag.SetImageType(Image::Type::Filled);
    flag.SetFillOrigin(Image::FillOrigin::Right);
    flag.SetFillAmount(0.25f);
    std::vector<UiDrawItem> items = CollectUiScene(world, screen);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].texture, "flags/stripes");
    // Filling from the right by a quarter shows the texture's right quarter: it starts at 1 - 0.25
    // = 0.75 and is 0.25 wide. Starting at 0 would show the wrong part of the sprite.
    EXPECT_FLOAT_EQ(items[0].uv.x, 0.75f);
    EXPECT_FLOAT_EQ(items[0].uv.width, 0.25f);
}

TEST_F(UiSceneTest, LabelsAreSplitIntoColouredRuns) {
    SceneObject& o = canvasObject.CreateChild("Coins");
    auto& text = o.AddComponent<Text>();
    text.SetColor({1, 1, 1, 1});
    text.SetText("<b>+5</b> <color=#FFCC00>coins</color>");
    std::vector<UiDrawItem> items = CollectUiScene(world, screen);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].runs.size(), 2u);
    // The bold tags vanish, and the space after them belongs to the run before the colour tag.
    EXPECT_EQ(items[0].runs[0].text, "+5 ");
    EXPECT_EQ(items[0].runs[1].text, "coins");
    // The green byte CC is 204, and 204 / 255 = 0.8.
    EXPECT_NEAR(items[0].runs[1].color.g, 0.8f, 1e-6);
    text.SetRichText(false);
    items = CollectUiScene(world, screen);
    ASSERT_EQ(items[0].runs.size(), 1u);
    // With rich text off the tags are ordinary characters and the label is one run.
    EXPECT_EQ(items[0].runs[0].text, "<b>+5</b> <color=#FFCC00>coins</color>");
}

// The game keeps one list from frame to frame; whatever changed between two collections, the kept list must read
// as a fresh one.
TEST_F(UiSceneTest, CollectingIntoAKeptListMatchesAFreshOne) {
    Image& panel = AddImage(canvasObject, "Panel", {0, 0}, {200, 100});
    SceneObject& labelObject = canvasObject.CreateChild("Label");
    auto& label = labelObject.AddComponent<Text>();
    label.SetColor({1, 1, 1, 1});
    label.SetText("Rank <color=red>2nd</color>");
    SceneObject& plainObject = canvasObject.CreateChild("Plain");
    auto& plain = plainObject.AddComponent<Text>();
    plain.SetRichText(false);
    plain.SetText("<i>as typed</i>");
    std::vector<UiDrawItem> kept;
    // The first fill gives every slot old contents, which the steps below then have to overwrite.
    CollectUiScene(world, screen, kept);
    ASSERT_EQ(kept.size(), 3u);
    // One change to the scene and the words that name it in a failure message.
    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    // The steps build on each other: each changes the scene left by the one before, and the kept
    // list is never cleared here. Hiding the panel is the harshest, since the first slot then
    // turns from an image into a label and must not hold on to the image's data. The added label
    // makes the list grow again.
    const Step steps[] = {
        {"nothing", [] {}},
        {"a label's text", [&] { label.SetText("Rank <color=red>1st</color> of <color=#00FF00>2</color>"); }},
        {"a label's colour",
         [&] {
             // Only the colour changes while the text stays the same, so runs kept because the
             // text matches would have the wrong colour.
             label.SetColor({0.5f, 0.5f, 0.5f, 0.5f});
         }},
        {"markup switched off", [&] { label.SetRichText(false); }},
        {"an image hidden, so every later slot shifts", [&] { panel.SetEnabled(false); }},
        {"a label added", [&] { canvasObject.CreateChild("More").AddComponent<Text>().SetText("more"); }},
        {"a long label", [&] { plain.SetText(std::string(200, 'x')); }},
    };
    for (const Step& step : steps) {
        step.apply();
        CollectUiScene(world, screen, kept);
        const std::vector<UiDrawItem> fresh = CollectUiScene(world, screen);
        // Stops the test on a size mismatch, since the loop below indexes both lists by the fresh
        // one's length.
        ASSERT_EQ(kept.size(), fresh.size()) << step.change;
        for (size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(kept[i].kind, fresh[i].kind) << step.change;
            EXPECT_EQ(kept[i].source, fresh[i].source) << step.change;
            EXPECT_EQ(kept[i].text, fresh[i].text) << step.change;
            EXPECT_EQ(kept[i].runs, fresh[i].runs) << step.change << ", item " << i;
            EXPECT_EQ(kept[i].color, fresh[i].color) << step.change;
            EXPECT_EQ(kept[i].texture, fresh[i].texture) << step.change;
        }
    }
}

// A name tag over a racer: the canvas sits where the camera sees its anchor and keeps its size.
TEST_F(UiSceneTest, WorldAnchoredCanvasFollowsItsObjectAndHidesBehindTheCamera) {
    SceneObject& eye = world.CreateObject("Eye");
    eye.SetPosition({0, 2, -10});
    eye.AddComponent<Camera>();
    SceneObject& racer = world.CreateObject("AiRacer");
    racer.SetPosition({0, 1, 10});
    SceneObject& tagObject = world.CreateObject("NameTag");
    auto& tag = tagObject.AddComponent<Canvas>();
    // The offset lifts the anchor to (0, 2, 10), level with the camera and straight ahead, so it
    // projects to the middle of the screen at (720, 1280).
    tag.SetWorldAnchor(&racer, {0, 1, 0});
    Image& plate = AddImage(tagObject, "Plate", {0, 0}, {100, 40});
    std::vector<UiDrawItem> items = CollectUiScene(world, screen);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].source, &plate);
    // The plate is 200 x 80 pixels, so its corner lies 100 left of the anchor and 40 below it.
    EXPECT_NEAR(items[0].rect.x, 720 - 100, 1e-2) << "centred on the anchor, two pixels per unit";
    EXPECT_NEAR(items[0].rect.y, 1280 - 40, 1e-2);
    EXPECT_FLOAT_EQ(items[0].rect.width, 200);

    racer.SetPosition({4, 1, 10});
    items = CollectUiScene(world, screen);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_GT(items[0].rect.x, 720 - 100) << "to the right of the view's centre";

    // The camera is at z = -10 facing towards positive z, so z = -30 is behind it. A bare
    // projection could mirror such a point back onto the screen, so it has to be hidden
    // explicitly.
    racer.SetPosition({0, 1, -30});
    EXPECT_TRUE(CollectUiScene(world, screen).empty()) << "behind the camera: hidden";
    // The hit test must agree with the draw list, or an unseen tag would still catch touches.
    EXPECT_EQ(HitTestUi(world, screen, {720, 1280}), nullptr);
}

// On a narrow portrait phone a racer near the side of the view would push its tag off the screen; with
// `keepInside` the tag slides along the safe area's edge instead, and away from the edges it follows the racer.
TEST_F(UiSceneTest, AKeptInsideNameTagStaysInTheSafeAreaOfANarrowScreen) {
    screen.SetSize(412, 915);
    screen.SetSafeAreaInsets({12, 20, 16, 44});
    // The insets leave 412 - 28 = 384 by 915 - 64 = 851 pixels.
    const ScreenRect safe = screen.SafeArea();
    SceneObject& eye = world.CreateObject("Eye");
    eye.SetPosition({0, 2, -10});
    eye.AddComponent<Camera>();
    SceneObject& racer = world.CreateObject("AiRacer");
    SceneObject& tagObject = world.CreateObject("NameTag");
    auto& tag = tagObject.AddComponent<Canvas>();
    tag.SetWorldAnchor(&racer, {0, 1, 0});
    AddImage(tagObject, "Plate", {0, 0}, {214, 58});
    // Moves the racer, sets the keep-inside size and collects again, returning the plate's pixel
    // rectangle, or nothing if the tag was not drawn. Both settings stay on the shared objects, so
    // each call has to set both.
    auto plateAt = [&](Vec3 position, Vec2 keepInside) -> std::optional<ScreenRect> {
        racer.SetPosition(position);
        tag.SetKeepInside(keepInside);
        std::vector<UiDrawItem> items = CollectUiScene(world, screen);
        if (items.empty()) return std::nullopt;
        return items[0].rect;
    };
    struct Case {
        const char* where;
        Vec3 position;
    };
    // The view is 60 degrees tall; 20 m away it spans about 10.4 m across and 23 m up this screen.
    for (const Case& c : {Case{"left edge", {-5, 1, 10}}, Case{"right edge", {5, 1, 10}},
                          Case{"top edge", {0, 12.2f, 10}}, Case{"bottom corner", {4.9f, -10.2f, 10}}}) {
        SCOPED_TRACE(c.where);
        // A zero size turns the clamping off and gives the tag's natural place. For the top edge
        // the anchor is at y = 13.2, which is 11.2 above the camera, while the view reaches about
        // 11.5 up at that distance: the anchor is in view, but the plate's upper edge is not.
        const std::optional<ScreenRect> free = plateAt(c.position, {});
        ASSERT_TRUE(free) << "the racer is in view";
        const bool offScreen = free->x < 0 || free->y < 0 || free->x + free->width > screen.Width() ||
                               free->y + free->height > screen.Height();
        // Guards the case itself: if the free tag already fitted, the checks below would prove
        // nothing about clamping.
        EXPECT_TRUE(offScreen) << "unclamped, the tag runs off the screen here";
        // The size passed is the plate's own in canvas units, so the clamp has to keep the whole
        // plate inside and not just its centre.
        const std::optional<ScreenRect> kept = plateAt(c.position, {214, 58});
        ASSERT_TRUE(kept);
        // The small tolerance allows for float rounding when the tag rests exactly on the safe
        // area's edge.
        EXPECT_GE(kept->x, safe.x - 1e-3f);
        EXPECT_GE(kept->y, safe.y - 1e-3f);
        EXPECT_LE(kept->x + kept->width, safe.x + safe.width + 1e-3f);
        EXPECT_LE(kept->y + kept->height, safe.y + safe.height + 1e-3f);
        EXPECT_FLOAT_EQ(kept->width, free->width) << "the tag keeps its size";
    }
    // One metre to the side puts the anchor about 40 pixels right of the centre, far enough from
    // the edges that clamping must change nothing.
    const std::optional<ScreenRect> free = plateAt({1, 1, 10}, {});
    const std::optional<ScreenRect> kept = plateAt({1, 1, 10}, {214, 58});
    ASSERT_TRUE(free && kept);
    EXPECT_FLOAT_EQ(kept->x, free->x) << "clear of the edges the tag is where the racer is";
    EXPECT_FLOAT_EQ(kept->y, free->y);
}

TEST_F(UiSceneTest, WorldAnchoredCanvasWithoutACameraShowsNothing) {
    SceneObject& racer = world.CreateObject("AiRacer");
    auto& tag = world.CreateObject("NameTag").AddComponent<Canvas>();
    tag.SetWorldAnchor(&racer);
    AddImage(tag.Owner(), "Plate", {0, 0}, {100, 40});
    // Without a camera there is nothing to project the anchor with, so the canvas is left out
    // instead of being drawn at some default place.
    EXPECT_TRUE(CollectUiScene(world, screen).empty());
}

}  // namespace
