/*
 * Raises the two event channels by hand and steps a world frame by frame to check when a tutorial
 * panel's overlay is active. The rig wires the panel's fields by name, then activates it. The
 * order of events matters: a race start shows the overlay only once the level has been marked.
 */
#include "levels/TutorialPanel.h"

#include <gtest/gtest.h>

#include "framework/events/TypedGameEvents.h"
#include "platform/core/World.h"
#include "platform/reflect/FieldAccess.h"

using GameAssets::Scripts::UI::TutorialPanel;
using ZentroFramework::Events::GameEvent;

namespace {

// A panel with an overlay child, woken on a live world with the two channels.
struct PanelRig {
    explicit PanelRig(float duration = 1.0f) {
        root = &world.CreateObject("Tutorial");
        // Kept inactive while the component is added, so the fields are filled before the
        // activation below wakes the panel.
        root->SetActive(false);
        overlay = &world.CreateObject("Overlay");  // outside the panel, so it outlives it
        panel = &root->AddComponent<TutorialPanel>();
        platform::FieldAccess fields(*panel);
        EXPECT_TRUE(fields.Set("content", overlay).Ok());
        EXPECT_TRUE(fields.Set("onGameStart", &started).Ok());
        EXPECT_TRUE(fields.Set("onFirstTutorialShowed", &marked).Ok());
        EXPECT_TRUE(fields.Set("skipTutorialDuration", duration).Ok());
        root->SetActive(true);
    }
    void Seconds(float s) {
        // The small slack stops rounding in the summed steps from adding a frame: 0.9 s runs 18
        // frames of 0.05 s.
        for (float t = 0; t < s - 1e-4f; t += 0.05f) world.Frame(0.05f);
    }
    // Declared first because the channels below are created from its assets.
    platform::World world;
    GameEvent& started = world.Assets().Create<GameEvent>("onGameStarted");
    GameEvent& marked = world.Assets().Create<GameEvent>("onFirstTutorialShowed");
    platform::SceneObject* root = nullptr;
    platform::SceneObject* overlay = nullptr;
    TutorialPanel* panel = nullptr;
};

}  // namespace

TEST(TutorialPanelTest, ShowsTheOverlayFromARaceStartOnATutorialLevelForItsDuration) {
    PanelRig rig;
    EXPECT_FALSE(rig.overlay->ActiveSelf()) << "hidden from wake";
    rig.started.Raise();
    EXPECT_FALSE(rig.overlay->ActiveSelf()) << "a start before the level was marked shows nothing";
    rig.marked.Raise();
    EXPECT_TRUE(rig.panel->ThisTutorialLevel());
    rig.started.Raise();
    EXPECT_TRUE(rig.overlay->ActiveSelf());
    rig.Seconds(0.9f);
    EXPECT_TRUE(rig.overlay->ActiveSelf());
    // 18 + 4 frames make 1.1 s, past the 1 s duration.
    rig.Seconds(0.2f);
    EXPECT_FALSE(rig.overlay->ActiveSelf()) << "hidden once the second is up";
}

TEST(TutorialPanelTest, ADestroyedPanelDoesNothingMore) {
    PanelRig rig(1.0f);
    rig.marked.Raise();
    rig.started.Raise();
    ASSERT_TRUE(rig.overlay->ActiveSelf());
    rig.world.Destroy(rig.root);
    rig.Seconds(2.0f);
    EXPECT_TRUE(rig.overlay->ActiveSelf()) << "the timer ended with the panel";
    // Hidden by hand, so a subscription that survived would show up as the overlay turning active
    // again.
    rig.overlay->SetActive(false);
    rig.started.Raise();
    rig.Seconds(0.1f);
    EXPECT_FALSE(rig.overlay->ActiveSelf()) << "and so did the race-start subscription";
}

TEST(TutorialPanelTest, AFreshPanelStartsOnANormalLevel) {
    PanelRig rig;
    rig.marked.Raise();
    rig.world.Destroy(rig.root);
    rig.Seconds(0.1f);
    // This rig has its own world and channels, so a mark could carry over only through state kept
    // outside them.
    PanelRig fresh;
    fresh.started.Raise();
    EXPECT_FALSE(fresh.panel->ThisTutorialLevel());
    EXPECT_FALSE(fresh.overlay->ActiveSelf());
}
