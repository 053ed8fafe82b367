#pragma once
#include <vector>

#include "platform/haptics/HapticService.h"

namespace platform {

/// The desktop's haptics: a machine that cannot vibrate keeps what would have played, in order, so tests and
/// `racer play --stats` can tell what a player would have felt.
class RecordingHapticService final : public HapticService {
public:
    void Initialize() override { ++initializeCount_; }
    void Play(HapticType type) override;

    [[nodiscard]] const std::vector<HapticType>& Played() const { return played_; }
    [[nodiscard]] int InitializeCount() const { return initializeCount_; }

private:
    std::vector<HapticType> played_;
    int initializeCount_ = 0;
};

}  // namespace platform
