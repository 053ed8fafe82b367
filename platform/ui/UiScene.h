#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/ScreenRect.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace platform {

class Canvas;
class Graphic;
class Screen;
class World;

/// One UI element to draw, in screen pixels (origin bottom-left).
struct UiDrawItem {
    enum class Kind { Rect, Text };
    Kind kind = Kind::Rect;
    ScreenRect rect;            ///< the area drawn (for a Filled image: the filled share)
    ScreenRect hitRect;         ///< the element's whole rectangle, for presses
    Color color;                ///< the graphic's colour times its button's tint
    std::string texture;        ///< an image's sprite; empty for a flat rectangle
    ScreenRect uv{0, 0, 1, 1};  ///< the part of the sprite shown
    std::string text;           ///< the label's text as authored
    std::vector<TextRun> runs;  ///< the text to draw, by colour (markup removed)
    bool richText = true;       ///< whether `runs` came from reading the markup
    float fontSizePixels = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    const Graphic* source = nullptr;
};

/// The screen-space UI of the loaded scenes, back to front: canvases by sorting order (scene order on a tie),
/// each one's active objects depth first with parents before children, every enabled Image and Text.
/// Elements without a RectTransform fill their parent's rectangle.
[[nodiscard]] std::vector<UiDrawItem> CollectUiScene(const World& world, const Screen& screen);
/// The same into `out`, reusing its items: a list kept from frame to frame does not allocate while the labels
/// read as before.
void CollectUiScene(const World& world, const Screen& screen, std::vector<UiDrawItem>& out);

/// The topmost raycast-target graphic whose rectangle holds `position` (pixels), or null.
[[nodiscard]] const Graphic* HitTestUi(const World& world, const Screen& screen, Vec2 position);

}  // namespace platform
