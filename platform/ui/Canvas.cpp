#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/ui/Screen.h"

RACER_DEFINE_TYPE(platform::Canvas, "Canvas") {
    type.Field("referenceResolution", &platform::Canvas::referenceResolution);
    type.Field("matchWidthOrHeight", &platform::Canvas::matchWidthOrHeight);
    type.Field("sortingOrder", &platform::Canvas::sortingOrder);
}

namespace platform {

float Canvas::ScaleFactor(const Screen& screen) const {
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0)) return 1.0f;
    float logW = std::log2(static_cast<float>(screen.Width()) / referenceResolution.x);
    float logH = std::log2(static_cast<float>(screen.Height()) / referenceResolution.y);
    float t = Clamp01(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.5f);
    float scale = std::exp2(logW + (logH - logW) * t);
    return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

ScreenRect Canvas::ScreenArea(const Screen& screen) {
    return {0, 0, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}

}  // namespace platform
