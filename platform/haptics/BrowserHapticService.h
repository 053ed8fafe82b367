#pragma once
#include "platform/haptics/HapticService.h"

namespace platform {

/// The web build's haptics: each type becomes its vibration pattern for `navigator.vibrate`. Outside a browser
/// build it plays nothing.
class BrowserHapticService final : public HapticService {
public:
    void Initialize() override {}
    void Play(HapticType type) override;
};

}  // namespace platform
