#pragma once
#include "platform/core/Component.h"
#include "platform/input/ScreenRect.h"

namespace platform {

class Screen;

/// The root of a screen-space UI: fills the whole screen, and scales its elements so that a layout made for
/// `referenceResolution` fits other screens, matching the width (0), the height (1) or in between
/// (logarithmically). Canvases draw in `sortingOrder`, higher on top.
class Canvas : public Component {
    RACER_OBJECT(Canvas, Component)

public:
    [[nodiscard]] Vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vec2 value) { referenceResolution = value; }
    [[nodiscard]] float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value) { matchWidthOrHeight = value; }
    [[nodiscard]] int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }

    /// Pixels per canvas unit on `screen`; 1 with a non-positive reference resolution.
    [[nodiscard]] float ScaleFactor(const Screen& screen) const;
    /// The whole screen, in pixels.
    [[nodiscard]] static ScreenRect ScreenArea(const Screen& screen);

private:
    Vec2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
};

}  // namespace platform
