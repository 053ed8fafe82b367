#pragma once
#include <optional>

#include "platform/core/Component.h"
#include "platform/input/ScreenRect.h"

namespace platform {

class Screen;

/// The root of a screen-space UI: fills the whole screen, and scales its elements so that a layout made for
/// `referenceResolution` fits other screens, matching the width (0), the height (1) or in between
/// (logarithmically). Canvases draw in `sortingOrder`, higher on top.
/// With a `worldAnchor` the canvas is instead a point on the screen where the rendering camera sees the anchor (plus
/// `worldOffset`): a name tag or marker over a scene object, laid out around that point at constant size, and hidden
/// while the point is behind the camera or off the view. A `keepInside` size (canvas units) holds the point far
/// enough from the safe area's edges that a rectangle of that size centred on it stays on the screen.
class Canvas : public Component {
    RACER_OBJECT(Canvas, Component)

public:
    [[nodiscard]] Vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vec2 value) { referenceResolution = value; }
    [[nodiscard]] float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value) { matchWidthOrHeight = value; }
    [[nodiscard]] int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }

    [[nodiscard]] SceneObject* WorldAnchor() const { return worldAnchor.Get(); }
    void SetWorldAnchor(SceneObject* anchor, Vec3 offset = {});
    /// The world-anchored canvas's extent kept inside the safe area, in canvas units; zero leaves the point free.
    [[nodiscard]] Vec2 KeepInside() const { return keepInside; }
    void SetKeepInside(Vec2 size) { keepInside = size; }

    /// Pixels per canvas unit on `screen`; 1 with a non-positive reference resolution.
    [[nodiscard]] float ScaleFactor(const Screen& screen) const;
    /// The whole screen, in pixels.
    [[nodiscard]] static ScreenRect ScreenArea(const Screen& screen);
    /// Where the canvas lays its elements out: the whole screen, or for a world-anchored canvas the zero-sized
    /// rectangle at the anchor's screen point, clamped by `keepInside`; nothing while that point cannot be seen.
    [[nodiscard]] std::optional<ScreenRect> Area(const Screen& screen) const;

private:
    /// One coordinate of the anchor's screen point moved so `size` canvas units about it stay in the safe area.
    [[nodiscard]] float KeptInside(float point, float size, const Screen& screen, bool horizontal) const;

    Vec2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    Ref<SceneObject> worldAnchor;
    Vec3 worldOffset;
    Vec2 keepInside;
};

}  // namespace platform
