/*
 * Works out where a canvas sits on the screen and how large its units are. `Area` returns the full
 * screen or projects the world anchor to a pixel point, which `KeptInside` then holds within the
 * safe area using `ScaleFactor`.
 */
#include "platform/ui/Canvas.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/VirtualCameraBrain.h"
#include "platform/screen/Screen.h"

RACER_DEFINE_TYPE(platform::Canvas, "Canvas") {
    type.Field("referenceResolution", &platform::Canvas::referenceResolution);
    type.Field("matchWidthOrHeight", &platform::Canvas::matchWidthOrHeight);
    type.Field("sortingOrder", &platform::Canvas::sortingOrder);
    type.Field("worldAnchor", &platform::Canvas::worldAnchor);
    type.Field("worldOffset", &platform::Canvas::worldOffset);
    type.Field("keepInside", &platform::Canvas::keepInside);
}

namespace platform {

float Canvas::ScaleFactor(const Screen& screen) const {
    // Written as a negated test so that NaN also falls back to 1.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0)) return 1.0f;
    float logW = std::log2(static_cast<float>(screen.Width()) / referenceResolution.x);
    float logH = std::log2(static_cast<float>(screen.Height()) / referenceResolution.y);
    float t = Clamp01(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.5f);
    // Blending logarithms gives a geometric mean: twice the reference width at the same height,
    // matched at 0.5, scales by about 1.414.
    float scale = std::exp2(logW + (logH - logW) * t);
    // A zero-sized screen ends up here with zero or NaN and gets 1.
    return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

ScreenRect Canvas::ScreenArea(const Screen& screen) {
    return {0, 0, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}

void Canvas::SetWorldAnchor(SceneObject* anchor, Vec3 offset) {
    worldAnchor = anchor;
    worldOffset = offset;
}

std::optional<ScreenRect> Canvas::Area(const Screen& screen) const {
    if (!worldAnchor) return ScreenArea(screen);
    const Camera* camera = HasOwner() && Owner().GetWorld() ? FindRenderingCamera(GetWorld()) : nullptr;
    if (!camera) return std::nullopt;
    const float aspect = camera->HasFixedAspect() ? camera->Aspect() : screen.Aspect();
    const Vec3 world = worldAnchor->Position() + worldOffset;
    const Matrix4 view = camera->ViewMatrix();
    // Tested before projecting, because the perspective divide can bring points behind the eye
    // back into view range.
    if (view.TransformPoint(world).z >= 0) return std::nullopt;  // behind the eye (GL looks down -z)
    const Vec3 ndc = (camera->ProjectionMatrix(aspect) * view).TransformPointProjective(world);
    // The limit of 1.2 keeps the point a little past the edges: 72 pixels on a 720-pixel width. A
    // depth above 1 is beyond the far plane.
    if (std::fabs(ndc.x) > 1.2f || std::fabs(ndc.y) > 1.2f || ndc.z > 1) return std::nullopt;
    const float x = (ndc.x + 1) * 0.5f * static_cast<float>(screen.Width());
    const float y = (ndc.y + 1) * 0.5f * static_cast<float>(screen.Height());
    return ScreenRect{KeptInside(x, keepInside.x, screen, true), KeptInside(y, keepInside.y, screen, false), 0, 0};
}

float Canvas::KeptInside(float point, float size, const Screen& screen, bool horizontal) const {
    if (!(size > 0) || !std::isfinite(size)) return point;
    const ScreenRect safe = screen.SafeArea();
    // Half the extent in pixels: size 100 at scale 2 gives 100, so a safe span of 0 to 720 allows
    // 100 to 620.
    const float half = size * ScaleFactor(screen) * 0.5f;
    const float lo = (horizontal ? safe.x : safe.y) + half;
    const float hi = (horizontal ? safe.x + safe.width : safe.y + safe.height) - half;
    // Wider than the safe area: centred in it, overhanging both edges alike.
    if (lo > hi) return (lo + hi) * 0.5f;
    return std::clamp(point, lo, hi);
}

}  // namespace platform
