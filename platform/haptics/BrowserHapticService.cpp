#include "platform/haptics/BrowserHapticService.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page may lack the API (desktop browsers, iOS Safari): then nothing vibrates.
EM_JS(void, racer_vibrate, (const int* pattern, int count), {
    if (!navigator.vibrate) return;
    const steps = [];
    for (let i = 0; i < count; ++i) steps.push(HEAP32[(pattern >> 2) + i]);
    navigator.vibrate(steps);
});
#endif

namespace platform {

void BrowserHapticService::Play(HapticType type) {
#ifdef __EMSCRIPTEN__
    const auto pattern = VibrationPatternOf(type);
    if (!pattern.empty()) racer_vibrate(pattern.data(), static_cast<int>(pattern.size()));
#else
    (void)type;
#endif
}

}  // namespace platform
