/*
 * Checks the vibration switch and its effect on a recording haptic service. The stored flag is
 * inverted: a missing or zero value lets haptics through and the non-zero values block them. The
 * controller consults the store on each call, so a change made there directly takes effect at
 * once. Enabling a controller initialises the service and makes that controller the shared
 * instance.
 */
#include "economy/HapticController.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/World.h"
#include "platform/haptics/RecordingHapticService.h"
#include "platform/settings/MemorySettingsStore.h"

using platform::HapticType;

namespace {

// A controller on a world with a recording haptic service and a settings store.
struct HapticRig {
    explicit HapticRig(std::optional<int32_t> stored = std::nullopt) {
        // Stored before the controller exists, so the flag is already there when it is first
        // enabled. Both services are registered by then too, as members initialise before this
        // body runs.
        if (stored) store.SetInt("vibrate-enabled", *stored);
        controller = &world.CreateObject("Haptics").AddComponent<HapticController>();
    }
    platform::World world;
    platform::MemorySettingsStore store;
    platform::RecordingHapticService haptics;
    platform::ServiceRegistration storeService = world.RegisterService<platform::SettingsStore>(store);
    platform::ServiceRegistration hapticService = world.RegisterService<platform::HapticService>(haptics);
    HapticController* controller = nullptr;
};

}  // namespace

TEST(HapticControllerTest, OnlyAnAbsentOrZeroFlagMeansOn) {
    struct Case {
        std::optional<int32_t> stored;
        bool on;
    };
    // The values 2 and -1 show that the flag is compared with zero, not with one.
    for (const Case& c : std::vector<Case>{{std::nullopt, true}, {0, true}, {1, false}, {2, false}, {-1, false}}) {
        HapticRig rig(c.stored);
        EXPECT_EQ(rig.controller->IsActive(), c.on) << (c.stored ? *c.stored : -99);
        rig.controller->Haptic(HapticType::Success);
        EXPECT_EQ(rig.haptics.Played().size(), c.on ? 1u : 0u);
        EXPECT_EQ(rig.store.HasKey("vibrate-enabled"), c.stored.has_value()) << "reading writes nothing";
    }
}

TEST(HapticControllerTest, TheSwitchIsReadOnEveryCallAndOnlyWritesTheStore) {
    HapticRig rig;
    EXPECT_EQ(rig.haptics.InitializeCount(), 1) << "enabling prepares the device";
    EXPECT_EQ(HapticController::Instance.Get(), rig.controller);
    rig.controller->DisableHaptic();
    // Off is stored as 1 and on as 0; the default of -1 proves the key was really written.
    EXPECT_EQ(rig.store.GetInt("vibrate-enabled", -1), 1);
    for (HapticType t : {HapticType::Selection, HapticType::HeavyImpact, HapticType::Failure})
        rig.controller->Haptic(t);
    EXPECT_TRUE(rig.haptics.Played().empty());
    rig.controller->EnableHaptic();
    EXPECT_EQ(rig.store.GetInt("vibrate-enabled", -1), 0);
    rig.controller->Haptic(HapticType::Warning);
    rig.store.SetInt("vibrate-enabled", 1);  // switched off behind the controller's back
    rig.controller->Haptic(HapticType::Success);
    // The three calls made while off and the one after the direct store write leave no trace.
    EXPECT_EQ(rig.haptics.Played(), std::vector<HapticType>{HapticType::Warning});
    EXPECT_EQ(rig.haptics.InitializeCount(), 1) << "switching calls nothing on the service";
}

TEST(HapticControllerTest, EveryEnableTakesOverTheInstanceAndInitialisesAgain) {
    HapticRig rig;
    auto& second = rig.world.CreateObject("More").AddComponent<HapticController>();
    EXPECT_EQ(HapticController::Instance.Get(), &second);
    // Switching the owner off and on enables the first controller again, which takes the instance
    // back from the second. That is the third enable, hence the count of 3.
    rig.controller->Owner().SetActive(false);
    rig.controller->Owner().SetActive(true);
    EXPECT_EQ(HapticController::Instance.Get(), rig.controller);
    EXPECT_EQ(rig.haptics.InitializeCount(), 3);
}

TEST(HapticPatternTest, EachTypeButNoneHasAVibrationPatternOfPositiveSteps) {
    // Relies on None being the last value of the enum, so the loop covers the types from 0 up to
    // it.
    for (int i = 0; i <= static_cast<int>(HapticType::None); ++i) {
        const auto type = static_cast<HapticType>(i);
        const auto pattern = platform::VibrationPatternOf(type);
        EXPECT_EQ(pattern.empty(), type == HapticType::None) << i;
        // Vibrations and pauses alternate, so a pattern with a vibration at both ends has an odd
        // length, such as 3 for on, off, on.
        EXPECT_TRUE(pattern.empty() || pattern.size() % 2 == 1) << "a pattern starts and ends with a vibration";
        for (int ms : pattern) EXPECT_GT(ms, 0);
    }
}
