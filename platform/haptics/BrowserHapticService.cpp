#include "platform/haptics/BrowserHapticService.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page may lack the API (desktop browsers, iOS Safari), and node has no navigator at all: then nothing vibrates.
// clang-format off
EM_JS(void, racer_vibrate, (const int* pattern, int count), {
    if (typeof navigator === "undefined" || !navigator.vibrate) return;
    const steps = [];
    for (let i = 0; i < count; ++i) steps.push(HEAP32[(pattern >> 2) + i]);
    navigator.vibrate(steps);
});
// clang-format on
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
