/*
 * Keeps requested haptics in call order, leaving out None.
 */
#include "platform/haptics/RecordingHapticService.h"

namespace platform {

void RecordingHapticService::Play(HapticType type) {
    if (type == HapticType::None) return;
    played_.push_back(type);
}

}  // namespace platform
