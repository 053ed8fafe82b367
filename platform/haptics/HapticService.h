#pragma once
#include "platform/haptics/HapticType.h"

namespace platform {

/// Plays haptic feedback on the device. Registered as a world service by the host; a run without one has no
/// haptics. Backends: RecordingHapticService (desktop and tests) and BrowserHapticService (web builds).
class HapticService {
public:
    virtual ~HapticService() = default;
    /// Prepares the device's haptics engine; harmless to call again.
    virtual void Initialize() = 0;
    /// Plays `type` once; `None` plays nothing. No fallback and no gamepad rumble.
    virtual void Play(HapticType type) = 0;
};

}  // namespace platform
