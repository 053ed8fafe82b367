/*
 * Maps each feedback kind to a fixed pattern of vibration and pause times, handed out as a view
 * without copying.
 */
#include "platform/haptics/HapticType.h"

#include <array>

namespace platform {

namespace {
// These live for the whole run, so the returned spans stay valid.
constexpr std::array kSelection{8};
constexpr std::array kSuccess{20, 60, 40};
constexpr std::array kWarning{40, 80, 40};
// Vibrates 60, rests 50, vibrates 60, rests 50, vibrates 90.
constexpr std::array kFailure{60, 50, 60, 50, 90};
constexpr std::array kLight{12};
constexpr std::array kMedium{25};
constexpr std::array kHeavy{45};
constexpr std::array kRigid{18};
constexpr std::array kSoft{30};
}  // namespace

std::span<const int> VibrationPatternOf(HapticType type) {
    switch (type) {
        case HapticType::Selection: return kSelection;
        case HapticType::Success: return kSuccess;
        case HapticType::Warning: return kWarning;
        case HapticType::Failure: return kFailure;
        case HapticType::LightImpact: return kLight;
        case HapticType::MediumImpact: return kMedium;
        case HapticType::HeavyImpact: return kHeavy;
        case HapticType::RigidImpact: return kRigid;
        case HapticType::SoftImpact: return kSoft;
        case HapticType::None: break;
    }
    // Reached for None and for values outside the enum.
    return {};
}

}  // namespace platform
