/*
 * Checks that AspectLayout picks between an element's authored portrait layout and its landscape
 * fields by the screen's width divided by its height. The tests resize a Screen registered with a
 * World, run a frame and then read the RectTransform or Text that the component wrote to. They
 * also cover what happens between switches: nothing is applied while the choice stays the same,
 * and going back restores the authored values.
 */
#include "economy/AspectLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/reflect/FieldAccess.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Text.h"

using GameAssets::Scripts::UI::AspectLayout;

namespace {

// An element laid out for portrait at the top centre, with a landscape layout on the left that leaves its size as
// authored; driven by the frame loop on a screen the test resizes.
struct LayoutRig {
    explicit LayoutRig(float landscapeAspect = 1.0f) {
        platform::SceneObject& o = world.CreateObject("Title");
        // The object stays inactive until its fields are set, so the component wakes with its
        // complete configuration.
        o.SetActive(false);
        rect = &o.AddComponent<platform::RectTransform>();
        rect->SetAnchorMin({0.5f, 1});
        rect->SetAnchorMax({0.5f, 1});
        rect->SetAnchoredPosition({0, -200});
        rect->SetSizeDelta({600, 220});
        layout = &o.AddComponent<AspectLayout>();
        platform::FieldAccess fields(*layout);
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions return from the function
        // and cannot be used in a constructor.
        EXPECT_TRUE(fields.Set("landscapeAspect", landscapeAspect).Ok());
        EXPECT_TRUE(fields.Set("landscapeAnchorMin", platform::Vec2{0.2f, 0.6f}).Ok());
        EXPECT_TRUE(fields.Set("landscapeAnchorMax", platform::Vec2{0.2f, 0.6f}).Ok());
        EXPECT_TRUE(fields.Set("landscapeAnchoredPosition", platform::Vec2{0, 0}).Ok());
        o.SetActive(true);
    }
    void Frame() { world.Frame(1.0f / 60.0f); }
    // The order of these members matters. All of them are initialised before the constructor body
    // runs, so the screen is registered before the element exists. On destruction the registration
    // goes first, then the screen, and the world last.
    platform::World world;
    platform::Screen screen;
    platform::ServiceRegistration screenService = world.RegisterService<platform::Screen>(screen);
    platform::RectTransform* rect = nullptr;
    AspectLayout* layout = nullptr;
};

void ExpectVec(platform::Vec2 actual, platform::Vec2 expected, const char* what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

// These values repeat what the rig's constructor authors, so the two must be changed together.
void ExpectPortrait(const platform::RectTransform& r) {
    ExpectVec(r.AnchorMin(), {0.5f, 1}, "anchorMin");
    ExpectVec(r.AnchorMax(), {0.5f, 1}, "anchorMax");
    ExpectVec(r.AnchoredPosition(), {0, -200}, "anchoredPosition");
    ExpectVec(r.SizeDelta(), {600, 220}, "sizeDelta");
}

void ExpectLandscape(const platform::RectTransform& r) {
    ExpectVec(r.AnchorMin(), {0.2f, 0.6f}, "anchorMin");
    ExpectVec(r.AnchorMax(), {0.2f, 0.6f}, "anchorMax");
    ExpectVec(r.AnchoredPosition(), {0, 0}, "anchoredPosition");
    ExpectVec(r.SizeDelta(), {600, 220}, "an unset landscape size keeps the portrait one");
}

}  // namespace

TEST(AspectLayoutTest, TheScreensAspectPicksTheLayout) {
    struct Case {
        int width, height;
        float landscapeAspect;
        bool landscape;
    };
    // The threshold itself counts as landscape: 800 / 800 is 1.0 and switches at 1.0. With a
    // threshold of 1.3, 1000 / 800 = 1.25 stays portrait although it is wider than high, while
    // 1040 / 800 = 1.3 switches.
    const std::vector<Case> cases = {
        {720, 1280, 1.0f, false}, {1280, 720, 1.0f, true},  {540, 1200, 1.0f, false},
        {800, 800, 1.0f, true},   {1000, 800, 1.3f, false}, {1040, 800, 1.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " from " +
                     std::to_string(c.landscapeAspect));
        // A new rig for each row, so no layout carries over from the row before.
        LayoutRig rig(c.landscapeAspect);
        rig.screen.SetSize(c.width, c.height);
        rig.Frame();
        EXPECT_EQ(rig.layout->LandscapeApplied(), c.landscape);
        if (c.landscape) ExpectLandscape(*rig.rect);
        else ExpectPortrait(*rig.rect);
    }
}

TEST(AspectLayoutTest, TurningTheScreenSwitchesBackAndForthAndAppliesOnlyOnAChange) {
    LayoutRig rig;
    // No size is set, so this test depends on a new Screen being portrait, as the label test below
    // does too.
    rig.Frame();
    ExpectPortrait(*rig.rect);
    // Taken as a baseline after the first frame, so the test does not depend on how the initial
    // layout is counted.
    const int applied = rig.layout->ApplyCount();
    rig.Frame();
    EXPECT_EQ(rig.layout->ApplyCount(), applied) << "the same choice is not applied again";
    rig.rect->SetAnchoredPosition({7, 7});  // another component may move it between switches
    rig.Frame();
    ExpectVec(rig.rect->AnchoredPosition(), {7, 7}, "left alone while the aspect stays");

    rig.screen.SetSize(1280, 720);
    rig.Frame();
    ExpectLandscape(*rig.rect);
    rig.screen.SetSize(720, 1280);
    rig.Frame();
    // The element stood at (7, 7) when it left portrait, yet it returns to (0, -200). The portrait
    // layout is the authored one, not whatever was there at the moment of the switch.
    ExpectPortrait(*rig.rect);
    // One application for the turn to landscape and one for the turn back.
    EXPECT_EQ(rig.layout->ApplyCount(), applied + 2);
}

TEST(AspectLayoutTest, ALabelTakesItsLandscapeFontSizeAndGetsItsOwnBack) {
    struct Case {
        float landscapeFontSize;
        float expectedInLandscape;
    };
    // A landscape size of 0 means that none is set, so the label keeps its own 50 in both
    // orientations.
    for (const Case& c : {Case{30, 30}, Case{0, 50}}) {
        SCOPED_TRACE(c.landscapeFontSize);
        platform::World world;
        platform::Screen screen;
        const auto service = world.RegisterService<platform::Screen>(screen);
        platform::SceneObject& o = world.CreateObject("Headline");
        o.SetActive(false);
        o.AddComponent<platform::RectTransform>();
        auto& text = o.AddComponent<platform::Text>();
        // Set before the object wakes, which makes 50 the size that the label must get back after
        // landscape.
        text.SetFontSize(50);
        auto& layout = o.AddComponent<AspectLayout>();
        platform::FieldAccess fields(layout);
        ASSERT_TRUE(fields.Set("landscapeFontSize", c.landscapeFontSize).Ok());
        o.SetActive(true);
        world.Frame(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(text.FontSize(), 50);
        screen.SetSize(1280, 720);
        world.Frame(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(text.FontSize(), c.expectedInLandscape);
        screen.SetSize(720, 1280);
        world.Frame(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(text.FontSize(), 50);
    }
}

TEST(AspectLayoutTest, ADegenerateScreenKeepsThePortraitLayout) {
    LayoutRig rig;
    // IsLandscape is asked directly, so no frame is needed. A zero height needs care in the ratio:
    // as floats 1280 / 0 is infinity, which would pass any threshold, and 0 / 0 is NaN. The last
    // line shows that an ordinary 1280 x 720 is still accepted.
    EXPECT_FALSE(rig.layout->IsLandscape(0, 0));
    EXPECT_FALSE(rig.layout->IsLandscape(1280, 0));
    EXPECT_FALSE(rig.layout->IsLandscape(-5, 10));
    EXPECT_TRUE(rig.layout->IsLandscape(1280, 720));
}
