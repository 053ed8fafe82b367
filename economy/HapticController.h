#pragma once
#include "platform/core/Component.h"
#include "platform/haptics/HapticType.h"

/// Plays haptic feedback through the world's haptic service unless the player switched vibration off. The switch
/// is an off flag in the settings store, read on every call: absent or 0 is on, anything else off.
class HapticController final : public platform::Component {
    RACER_OBJECT(HapticController, platform::Component)

public:
    static constexpr const char* vibrationKey = "vibrate-enabled";
    /// The last controller enabled; never cleared.
    static platform::Ref<HapticController> Instance;

    /// Becomes `Instance` and asks the haptic service to prepare the device.
    void OnEnable() override;
    /// Plays `types` when vibration is on; does nothing without a haptic service.
    void Haptic(platform::HapticType types);
    [[nodiscard]] bool IsActive() const;
    /// Stores 0 (on); calls nothing on the service.
    void EnableHaptic();
    /// Stores 1 (off); calls nothing on the service.
    void DisableHaptic();
};
