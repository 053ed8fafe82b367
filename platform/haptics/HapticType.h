#pragma once
#include <cstdint>
#include <span>

#include "platform/reflect/TypeInfo.h"

namespace platform {

/// The feedback kinds a device can play; `None` plays nothing.
enum class HapticType : int32_t {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None
};

/// Milliseconds of vibration and pause, alternating and starting with vibration, that stand in for `type` on a
/// device that can only vibrate (the browser's Vibration API); empty for `None`.
[[nodiscard]] std::span<const int> VibrationPatternOf(HapticType type);

}  // namespace platform

RACER_ENUM_NAMES(platform::HapticType, "Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact",
                 "HeavyImpact", "RigidImpact", "SoftImpact", "None");
