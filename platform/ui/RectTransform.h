#pragma once
#include "platform/core/Component.h"
#include "platform/input/ScreenRect.h"

namespace platform {

class Screen;

/// An anchored rectangle of screen-space UI, laid out inside its parent's rectangle (a Canvas fills the screen).
/// `anchorMin` / `anchorMax` are fractions of the parent's rectangle; `pivot` is a fraction of this one;
/// `anchoredPosition` moves the pivot from its anchor point and `sizeDelta` is the size beyond the anchors' span,
/// both in canvas units (pixels times the canvas scale). The owner's local scale grows the rectangle about the pivot.
class RectTransform : public Component {
    RACER_OBJECT(RectTransform, Component)

public:
    [[nodiscard]] Vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vec2 value) { anchorMin = value; }
    [[nodiscard]] Vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vec2 value) { anchorMax = value; }
    [[nodiscard]] Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 value) { pivot = value; }
    [[nodiscard]] Vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vec2 value) { anchoredPosition = value; }
    [[nodiscard]] Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 value) { sizeDelta = value; }
    /// Lower-left corner relative to the lower-left anchor, in canvas units (needs the parent's size).
    [[nodiscard]] Vec2 OffsetMin(Vec2 parentSize) const;
    /// Upper-right corner relative to the upper-right anchor, in canvas units.
    [[nodiscard]] Vec2 OffsetMax(Vec2 parentSize) const;
    /// Moves the lower-left corner to `offset` from the lower-left anchor, keeping the upper-right corner.
    void SetOffsetMin(Vec2 offset, Vec2 parentSize);
    /// Moves the upper-right corner to `offset` from the upper-right anchor, keeping the lower-left corner.
    void SetOffsetMax(Vec2 offset, Vec2 parentSize);
    /// Anchors, pivot and offsets in one call: fill the parent inset by `insetMin` / `insetMax` canvas units.
    void Stretch(Vec2 insetMin = {}, Vec2 insetMax = {});

    /// The rectangle inside a parent rectangle in pixels, with `scale` pixels per canvas unit (local scale unapplied).
    [[nodiscard]] ScreenRect RectIn(const ScreenRect& parent, float scale) const;
    /// RectIn grown about the pivot by the owner's local scale: where the element is drawn.
    [[nodiscard]] ScreenRect PlacedIn(const ScreenRect& parent, float scale) const;
    /// The rectangle on the screen in pixels, after layout through every RectTransform up to the Canvas.
    [[nodiscard]] ScreenRect ScreenRectOn(const Screen& screen) const;
    /// Pixels per canvas unit at this element (the scale of the nearest Canvas above, else 1).
    [[nodiscard]] float CanvasScale(const Screen& screen) const;

private:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
};

}  // namespace platform
