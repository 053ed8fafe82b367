/*
 * Keeps the screen size and cleaned insets, and derives the aspect ratio and safe area from them
 * on each call, so a resize needs no further update.
 */
#include "platform/screen/Screen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace platform {

float Screen::Aspect() const { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f; }

void Screen::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

ScreenRect Screen::SafeArea() const {
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    // Insets wider than the screen are scaled down together so the area never turns negative.
    auto fit = [](float a, float b, float extent) {
        float sum = a + b;
        if (sum <= extent || sum <= 0) return std::pair{a, b};
        // On a 100 pixel extent, insets of 150 and 50 scale by 0.5 to 75 and 25, leaving a
        // zero-wide area.
        float k = extent / sum;
        return std::pair{a * k, b * k};
    };
    auto [left, right] = fit(insets_.left, insets_.right, w);
    auto [bottom, top] = fit(insets_.bottom, insets_.top, h);
    return {left, bottom, w - left - right, h - bottom - top};
}

void Screen::SetSafeAreaInsets(SafeAreaInsets insets) {
    auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    // The values follow the field order of SafeAreaInsets: left, bottom, right, top.
    insets_ = {clean(insets.left), clean(insets.bottom), clean(insets.right), clean(insets.top)};
}

const Screen& Screen::Of(const World& world) {
    // One constant instance serves every world without the service.
    static const Screen kHeadless;
    const Screen* s = world.Service<Screen>();
    return s ? *s : kHeadless;
}

}  // namespace platform
