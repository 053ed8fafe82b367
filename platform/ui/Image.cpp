/*
 * Registers the image for reflection and computes which part of it shows. `VisibleUv` and
 * `VisibleRect` cut the same share from the same side, so a partly filled sprite is cropped rather
 * than squeezed.
 */
#include "platform/ui/Image.h"
#include "platform/reflect/TypeBuilder.h"

#include <cmath>

RACER_DEFINE_TYPE(platform::Image, "Image") {
    type.Field("sprite", &platform::Image::sprite);
    type.Field("type", &platform::Image::type);
    type.Field("fillAmount", &platform::Image::fillAmount);
    type.Field("fillOrigin", &platform::Image::fillOrigin);
    type.Operation("SetFillAmount", &platform::Image::SetFillAmount);
    type.Operation("SetSprite", &platform::Image::SetSprite);
}

namespace platform {

// NaN is handled apart and counts as empty.
void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : Clamp01(amount); }

namespace {

// Authored values may lie outside 0..1; the drawing clamps them.
float ShownShare(Image::Type type, float fillAmount) {
    if (type != Image::Type::Filled) return 1.0f;
    return std::isnan(fillAmount) ? 0.0f : Clamp01(fillAmount);
}

}  // namespace

ScreenRect Image::VisibleUv() const {
    float f = ShownShare(type, fillAmount);
    // Filled to 0.25 from the right, u starts at 0.75.
    return {fillOrigin == FillOrigin::Right ? 1 - f : 0, 0, f, 1};
}

ScreenRect Image::VisibleRect(const ScreenRect& rect) const {
    if (type != Type::Filled) return rect;
    float f = ShownShare(type, fillAmount);
    ScreenRect r = rect;
    r.width = rect.width * f;
    // Keeps the right edge fixed: x 10, width 200 and a 0.25 fill give x 160, width 50.
    if (fillOrigin == FillOrigin::Right) r.x = rect.x + rect.width - r.width;
    return r;
}

}  // namespace platform
