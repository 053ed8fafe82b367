/*
 * Turns anchors, pivot, position and size into pixel rectangles. RectIn does the arithmetic
 * against a given parent, PlacedIn adds the owner's local scale, and ScreenRectOn finds the parent
 * by climbing the scene and calling itself. The offset functions express the same rectangle as two
 * corners, reading and writing the same stored fields.
 */
#include "platform/ui/RectTransform.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"

RACER_DEFINE_TYPE(platform::RectTransform, "RectTransform") {
    type.Field("anchorMin", &platform::RectTransform::anchorMin);
    type.Field("anchorMax", &platform::RectTransform::anchorMax);
    type.Field("pivot", &platform::RectTransform::pivot);
    type.Field("anchoredPosition", &platform::RectTransform::anchoredPosition);
    type.Field("sizeDelta", &platform::RectTransform::sizeDelta);
    type.Operation("SetAnchorMin", &platform::RectTransform::SetAnchorMin);
    type.Operation("SetAnchorMax", &platform::RectTransform::SetAnchorMax);
    type.Operation("SetAnchoredPosition", &platform::RectTransform::SetAnchoredPosition);
    type.Operation("SetSizeDelta", &platform::RectTransform::SetSizeDelta);
}

namespace platform {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

Vec2 RectTransform::OffsetMin(Vec2 parentSize) const {
    // Corner = anchor point + anchoredPosition - pivot * size, relative to the lower-left anchor.
    Vec2 span = Mul(anchorMax - anchorMin, parentSize);
    // With both anchors and the pivot at 0.5 and a `sizeDelta` of 100, the span is 0, the size 100
    // and the offset -50.
    Vec2 size = span + sizeDelta;
    return Mul(pivot, span) + anchoredPosition - Mul(pivot, size);
}

Vec2 RectTransform::OffsetMax(Vec2 parentSize) const {
    Vec2 span = Mul(anchorMax - anchorMin, parentSize);
    Vec2 size = span + sizeDelta;
    return OffsetMin(parentSize) + size - span;
}

void RectTransform::SetOffsetMin(Vec2 offset, Vec2 parentSize) {
    // Raising the corner by 10 takes 10 off the size; the pivot must then move by 10 * (1 -
    // pivot), which is 5 at the centre, or the upper-right corner would shift.
    Vec2 delta = offset - OffsetMin(parentSize);
    sizeDelta = sizeDelta - delta;
    anchoredPosition = anchoredPosition + Mul(delta, Vec2{1 - pivot.x, 1 - pivot.y});
}

void RectTransform::SetOffsetMax(Vec2 offset, Vec2 parentSize) {
    Vec2 delta = offset - OffsetMax(parentSize);
    sizeDelta = sizeDelta + delta;
    anchoredPosition = anchoredPosition + Mul(delta, pivot);
}

void RectTransform::Stretch(Vec2 insetMin, Vec2 insetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Insets of 10 on the left and 30 on the right give a size of -40 and a position of -10: in a
    // parent 200 wide the rectangle runs from 10 to 170.
    sizeDelta = Vec2{-(insetMin.x + insetMax.x), -(insetMin.y + insetMax.y)};
    anchoredPosition = Vec2{(insetMin.x - insetMax.x) * 0.5f, (insetMin.y - insetMax.y) * 0.5f};
}

ScreenRect RectTransform::RectIn(const ScreenRect& parent, float scale) const {
    Vec2 parentMin{parent.x, parent.y};
    Vec2 parentSize{parent.width, parent.height};
    Vec2 anchorLo = parentMin + Mul(anchorMin, parentSize);
    Vec2 anchorHi = parentMin + Mul(anchorMax, parentSize);
    // The anchor span is already in pixels because the parent is, so `scale` applies to
    // `sizeDelta` and `anchoredPosition` alone.
    Vec2 size = (anchorHi - anchorLo) + sizeDelta * scale;
    Vec2 reference = anchorLo + Mul(anchorHi - anchorLo, pivot);
    Vec2 pivotPoint = reference + anchoredPosition * scale;
    Vec2 lo = pivotPoint - Mul(pivot, size);
    return {lo.x, lo.y, size.x, size.y};
}

float RectTransform::CanvasScale(const Screen& screen) const {
    const Canvas* canvas = HasOwner() ? Owner().GetComponentInParent<Canvas>() : nullptr;
    return canvas ? canvas->ScaleFactor(screen) : 1.0f;
}

ScreenRect RectTransform::ScreenRectOn(const Screen& screen) const {
    if (!HasOwner()) return Canvas::ScreenArea(screen);
    // The canvas object itself spans its area; only elements below it are laid out.
    if (const Canvas* own = Owner().GetComponent<Canvas>()) return own->Area(screen).value_or(ScreenRect{});
    ScreenRect parent = Canvas::ScreenArea(screen);
    // The nearest ancestor with a RectTransform or a Canvas is the parent, and objects with
    // neither are skipped. A Canvas wins over a RectTransform on the same object, which ends the
    // recursion at the canvas area.
    for (const SceneObject* p = Owner().Parent(); p; p = p->Parent())
        if (const auto* pr = p->GetComponent<RectTransform>(); pr && !p->GetComponent<Canvas>()) {
            parent = pr->ScreenRectOn(screen);
            break;
        } else if (const Canvas* canvas = p->GetComponent<Canvas>()) {
            parent = canvas->Area(screen).value_or(ScreenRect{});
            break;
        }
    return PlacedIn(parent, CanvasScale(screen));
}

ScreenRect RectTransform::PlacedIn(const ScreenRect& parent, float scale) const {
    ScreenRect r = RectIn(parent, scale);
    Vec3 s = HasOwner() ? Owner().LocalScale() : Vec3::One();
    if (s.x != 1 || s.y != 1) {
        // The pivot point stays put: x 100, width 200, pivot 0.5 and scale 2 give a pivot at 200,
        // a new x of 0 and a width of 400.
        float px = r.x + r.width * pivot.x, py = r.y + r.height * pivot.y;
        r = {px - (px - r.x) * s.x, py - (py - r.y) * s.y, r.width * s.x, r.height * s.y};
    }
    return r;
}

}  // namespace platform
