#include "platform/ui/Image.h"

#include <cmath>

RACER_DEFINE_TYPE(platform::Image, "Image") {
    type.Field("type", &platform::Image::type);
    type.Field("fillAmount", &platform::Image::fillAmount);
    type.Field("fillOrigin", &platform::Image::fillOrigin);
    type.Operation("SetFillAmount", &platform::Image::SetFillAmount);
}

namespace platform {

void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : Clamp01(amount); }

ScreenRect Image::VisibleRect(const ScreenRect& rect) const {
    if (type != Type::Filled) return rect;
    // Authored values may lie outside 0..1; the drawing clamps them.
    float f = std::isnan(fillAmount) ? 0.0f : Clamp01(fillAmount);
    ScreenRect r = rect;
    r.width = rect.width * f;
    if (fillOrigin == FillOrigin::Right) r.x = rect.x + rect.width - r.width;
    return r;
}

}  // namespace platform
