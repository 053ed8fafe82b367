#include "platform/ui/UiScene.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

class UiSceneTest : public ::testing::Test {
protected:
    UiSceneTest() {
        screen.SetSize(1440, 2560);  // twice the reference layout
        world.SetService<Screen>(&screen);
        canvas = &canvasObject.AddComponent<Canvas>();
    }
    ~UiSceneTest() override { world.SetService<Screen>(nullptr); }

    Image& AddImage(SceneObject& parent, const char* name, Vec2 position, Vec2 size) {
        SceneObject& o = parent.CreateChild(name);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return o.AddComponent<Image>();
    }

    World world;
    Screen screen;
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
    EXPECT_FLOAT_EQ(items[0].rect.x, 720 - 400);
    EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[1].text, "Level 1");
    EXPECT_FLOAT_EQ(items[1].fontSizePixels, 80);
    EXPECT_FLOAT_EQ(items[1].rect.width, 800) << "stretched over its parent";
}

TEST_F(UiSceneTest, SkipsInactiveObjectsAndDisabledGraphics) {
    Image& hidden = AddImage(canvasObject, "Hidden", {0, 0}, {10, 10});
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
    EXPECT_FLOAT_EQ(items[0].rect.width, 300);
    EXPECT_FLOAT_EQ(items[0].hitRect.width, 600);
}

TEST_F(UiSceneTest, HitTestFindsTheTopmostRaycastTarget) {
    Image& back = AddImage(canvasObject, "Back", {0, 0}, {400, 400});
    Image& front = AddImage(canvasObject, "Front", {0, 0}, {100, 100});
    Image& glass = AddImage(canvasObject, "Glass", {0, 0}, {50, 50});
    glass.SetRaycastTarget(false);
    EXPECT_EQ(HitTestUi(world, screen, {720, 1280}), &front);
    EXPECT_EQ(HitTestUi(world, screen, {720 + 150, 1280}), &back);
    EXPECT_EQ(HitTestUi(world, screen, {10, 10}), nullptr);
}

TEST_F(UiSceneTest, ButtonTintsItsTargetGraphic) {
    Image& image = AddImage(canvasObject, "Button", {0, 0}, {100, 40});
    image.SetColor({1, 0.5f, 0, 1});
    auto& button = image.Owner().AddComponent<Button>();
    button.SetTargetGraphic(&image);
    EXPECT_EQ(CollectUiScene(world, screen)[0].color, (Color{1, 0.5f, 0, 1}));
    button.SetPressed(true);
    Color pressed = CollectUiScene(world, screen)[0].color;
    EXPECT_LT(pressed.r, 1);
    button.SetPressed(false);
    button.SetInteractable(false);
    EXPECT_LT(CollectUiScene(world, screen)[0].color.a, 1);
}

}  // namespace
