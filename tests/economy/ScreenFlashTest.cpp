/*
 * Drives a red image's alpha through flashes and reads it back between frames. The rig sets up the
 * component while its object is inactive, so activation already sees the target, peak and
 * duration. The tests then alternate flashes with fixed 0.02 s frames, which turns the 0.3 s fade
 * into a count of 15 frames.
 */
#include "economy/ScreenFlash.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"

namespace {

// A red full-screen image under a flash of peak 0.6 over 0.3 s, run at 50 frames per second.
struct FlashRig {
    FlashRig() {
        platform::SceneObject& root = world.CreateObject("Flash");
        root.SetActive(false);
        image = &root.AddComponent<platform::Image>();
        image->SetColor({1, 0, 0, 1});
        flash = &root.AddComponent<ScreenFlash>();
        flash->SetTarget(image);
        flash->SetPeakAlpha(0.6f);
        flash->SetDuration(0.3f);
        root.SetActive(true);
    }
    void Run(int frames) { world.RunFrames(frames, 0.02f); }
    [[nodiscard]] float Alpha() const { return image->GetColor().a; }

    platform::World world;
    platform::TweenSystem tweens{world};
    platform::Image* image = nullptr;
    ScreenFlash* flash = nullptr;
};

}  // namespace

TEST(ScreenFlashTest, RestsInvisibleThenFlashesAtThePeakAndFadesOutOverItsDuration) {
    FlashRig rig;
    EXPECT_EQ(rig.Alpha(), 0) << "hidden from the start";
    rig.flash->Flash();
    EXPECT_FLOAT_EQ(rig.Alpha(), 0.6f);
    EXPECT_EQ(rig.image->GetColor().r, 1) << "only the alpha changes";
    float last = rig.Alpha();
    // Six frames reach 0.12 s, well inside the 0.3 s fade, so the alpha must fall each time yet
    // stay above zero.
    for (int i = 0; i < 6; ++i) {
        rig.Run(1);
        EXPECT_LT(rig.Alpha(), last) << "frame " << i;
        EXPECT_GT(rig.Alpha(), 0) << "frame " << i;
        last = rig.Alpha();
    }
    // Now 18 frames, or 0.36 s, have passed, which is beyond the end of the fade.
    rig.Run(12);
    EXPECT_EQ(rig.Alpha(), 0);
}

TEST(ScreenFlashTest, AFlashDuringAFlashStartsAgainFromThePeak) {
    FlashRig rig;
    rig.flash->Flash();
    rig.Run(8);
    ASSERT_LT(rig.Alpha(), 0.3f);
    rig.flash->Flash();
    EXPECT_FLOAT_EQ(rig.Alpha(), 0.6f);
    // On a straight-line fade the second flash stands at 0.48 here, while the first, 0.22 s old,
    // would give 0.16. The bound of 0.2 lies between them.
    rig.Run(3);
    EXPECT_GT(rig.Alpha(), 0.2f) << "the first fade no longer drives the alpha";
    rig.Run(20);
    EXPECT_EQ(rig.Alpha(), 0);
}

TEST(ScreenFlashTest, BadSettingsAreBoundedAndNoGraphicDoesNothing) {
    FlashRig rig;
    rig.flash->SetPeakAlpha(7);
    rig.flash->SetDuration(-1);
    rig.flash->Flash();
    EXPECT_EQ(rig.Alpha(), 1) << "the peak is an alpha: at most 1";
    rig.Run(2);
    EXPECT_EQ(rig.Alpha(), 0) << "a non-positive duration fades at once";
    rig.flash->SetTarget(nullptr);
    rig.flash->Flash();
    EXPECT_EQ(rig.Alpha(), 0);
}
