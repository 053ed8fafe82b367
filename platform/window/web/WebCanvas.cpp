#include "platform/window/web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace platform::web {
namespace {

constexpr const char* kCanvas = "#canvas";

// One hidden element whose padding is the safe area; the browser resolves env() there (0 where there is none).
// The page may set --racer-safe-area-left/-bottom/-right/-top on its root to stand in for a phone's insets.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, racer_read_safe_area, (float* out), {
    let probe = document.getElementById('racer-safe-area-probe');
    if (!probe) {
        probe = document.createElement('div');
        probe.id = 'racer-safe-area-probe';
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
            'padding:var(--racer-safe-area-top, env(safe-area-inset-top)) ' +
            'var(--racer-safe-area-right, env(safe-area-inset-right)) ' +
            'var(--racer-safe-area-bottom, env(safe-area-inset-bottom)) ' +
            'var(--racer-safe-area-left, env(safe-area-inset-left))';
        document.body.appendChild(probe);
    }
    const s = getComputedStyle(probe);
    const px = (v) => { const n = parseFloat(v); return isFinite(n) ? n : 0; };
    HEAPF32[(out >> 2) + 0] = px(s.paddingLeft);
    HEAPF32[(out >> 2) + 1] = px(s.paddingBottom);
    HEAPF32[(out >> 2) + 2] = px(s.paddingRight);
    HEAPF32[(out >> 2) + 3] = px(s.paddingTop);
});
// clang-format on

}  // namespace

void WebCanvas::TargetPixelSize(int& width, int& height) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
}

bool WebCanvas::FollowCssSize(int& width, int& height) {
    int current[2] = {0, 0};
    emscripten_get_canvas_element_size(kCanvas, &current[0], &current[1]);
    TargetPixelSize(width, height);
    if (width == current[0] && height == current[1]) return false;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    return true;
}

SafeAreaInsets WebCanvas::SafeArea() {
    float css[4] = {0, 0, 0, 0};
    racer_read_safe_area(css);
    const float ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
    return {css[0] * ratio, css[1] * ratio, css[2] * ratio, css[3] * ratio};
}

}  // namespace platform::web
